#pragma once
#include "platform/audio/Forward.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include <vector>

namespace platform {

// The scene's enabled audio sources: at the end of every frame their fields go to the mixer, and
// without an attached output the mixer's playheads advance by the frame's real time.
class AudioSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Audio; }

    void OnEndOfFrame() override;

    void Add(AudioSource& s);
    void Remove(AudioSource& s);

private:
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace platform

#pragma once
#include "platform/render/Forward.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include <cstdint>
#include <vector>

namespace platform {

// Simulates a scene's enabled particle effects each frame (scaled time, before the late updates) and
// carries out their stop actions.
class ParticleSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Particles; }

    void OnLateUpdate(float delta) override;

    void Add(ParticleEffect& e);
    void Remove(ParticleEffect& e);
    const std::vector<Ref<ParticleEffect>>& effects() const { return effects_; }

    // The seed of the next play's random stream: the run's seed mixed with a count of plays.
    uint64_t NextSeed();

private:
    std::vector<Ref<ParticleEffect>> effects_;
    std::vector<Ref<ParticleEffect>> finished_;
    uint64_t plays_ = 0;
};

} // namespace platform

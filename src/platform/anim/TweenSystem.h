#pragma once
#include "platform/scene/SceneSystem.h"
#include <memory>
#include <vector>

namespace platform {

struct TweenState;

// Advances the scene's tweens at the late update step, before the behaviours' late updates, in the order
// they were made. Tweens made during this pass start with the next one.
class TweenSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Tweens; }
    ~TweenSystem() override;

    // Takes a new tween, ending a running one it replaces.
    void Add(std::shared_ptr<TweenState> tween);
    // The running tween of the same slot on the same object, if any.
    std::shared_ptr<TweenState> FindSlot(const TweenState& tween) const;
    size_t activeCount() const;

    void OnLateUpdate(float delta) override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

} // namespace platform

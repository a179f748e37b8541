#pragma once
#include "platform/scene/Forward.h"
#include "platform/scene/SystemOrder.h"

namespace platform {

// A per-scene service that takes part in the frame (physics world, animation, tweens, pointer dispatch).
// At each step of the frame the systems run in ascending order() (a constant of SystemOrder.h), then in
// creation order.
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(&scene) {}
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;
    virtual ~SceneSystem() = default;

    Scene& scene() const { return *scene_; }
    virtual int order() const = 0;

    // After the behaviours' fixed updates, once per fixed step.
    virtual void OnFixedStep(float /*fixedDelta*/) {}
    // After Start, before the behaviours' updates (pointer dispatch).
    virtual void OnPreUpdate() {}
    // After routines: animation controllers advance.
    virtual void OnAnimate(float /*delta*/) {}
    // Before the behaviours' late updates: tweens.
    virtual void OnLateUpdate(float /*delta*/) {}
    // After the late updates, before the draw, in every run (window or headless): the interface lays out.
    virtual void OnPreDraw() {}
    // Before pending destructions.
    virtual void OnEndOfFrame() {}
    // At once when an object's layer changes (physics filters its queries by layer).
    virtual void OnLayerChanged(SceneObject& /*object*/) {}

private:
    Scene* scene_;
};

} // namespace platform

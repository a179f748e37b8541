#pragma once
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/scene/SceneSystem.h"
#include <functional>
#include <memory>

namespace platform {

namespace detail {
class BulletWorld;
}

// The physics system of one scene, made when its first collider or body is enabled (or a setting of
// Physics is changed). Each fixed step runs one simulation step, then the trigger and collision callbacks
// of that step, in a stable order. Colliders and bodies join while enabled on active objects; one that
// leaves (disabled, deactivated, destroyed) while touching something sends the exits at once. Behaviours
// that are disabled or on inactive objects hear no callbacks. Game code queries through Physics::Of.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    int order() const override { return SystemOrder::Physics; }
    ~PhysicsWorld() override;

    void OnFixedStep(float fixedDelta) override;
    void OnLayerChanged(SceneObject& object) override;

    // Wire outlines of every collider in the world: triggers yellow, static green, kinematic blue,
    // dynamic white (grey while asleep).
    void DebugDraw(const std::function<void(const Vector3& a, const Vector3& b, Color)>& line);

    // Colliders and bodies currently in the world.
    int colliderCount() const;
    int bodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Physics;
    detail::BulletWorld& bullet() { return *impl_; }

    std::unique_ptr<detail::BulletWorld> impl_;
};

} // namespace platform

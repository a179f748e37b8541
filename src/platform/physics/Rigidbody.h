#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

namespace detail {
class BulletWorld;
struct BodySlot;
} // namespace detail

// How a force is applied: Force (mass-scaled, over the step), Acceleration (over the step, mass ignored),
// Impulse (at once, mass-scaled), VelocityChange (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A simulated body for the colliders on its object and below it (those without a nearer body of their own).
// A kinematic body follows its transform and pushes others; a dynamic one moves its transform after each
// step. Angular values are in radians.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;

    // Forces are ignored by kinematic bodies and by bodies not in the world.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A blast at center: nothing when the body's closest point p lies farther than radius; otherwise
    // force * (1 - |p - center| / radius) at p, along p - center (a radius of 0 gives the full force at any
    // distance). When center lies inside the body, p is the centre of mass at distance 0. The direction is
    // taken from center lowered by upwardsModifier.
    void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::BulletWorld;
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector3 velocity_, angularVelocity_; // kept while the body is out of the world
    detail::BulletWorld* world_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
};

} // namespace platform

/*
 * Holds a rigid body's settings and passes them, its velocities and its forces on to the
 * BulletWorld it has joined. A non-null world_ marks a body that is in the world. Setters store
 * the value first and then call BodyChanged, which is handed the body itself and not the new
 * value. Outside the world, velocities live in the body's own fields and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <limits>
#include <string>

namespace platform {

Rigidbody::~Rigidbody() {
    // A body that has no world at this point has nothing to leave.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    scene().GetSystem<PhysicsWorld>().bullet().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
    // Written as !(m > 0) rather than m <= 0 so that NaN is caught too; it fails both comparisons.
    if (!(m > 0))
        Log::Warning("Rigidbody on '" + sceneObject().name() + "': mass " + std::to_string(m) +
                     " is not above 0; using 1e-7");
    mass_ = m > 0 ? m : 1e-7f;
    if (world_) world_->BodyChanged(*this);
}
void Rigidbody::SetIsKinematic(bool on) {
    // An unchanged value returns early and spares the world a BodyChanged call.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (world_) world_->BodyChanged(*this);
}
void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (world_) world_->BodyChanged(*this);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    if (constraints_ == c) return;
    constraints_ = c;
    if (world_) world_->BodyChanged(*this);
}
void Rigidbody::SetDrag(float d) {
    // Negative drag is raised to 0.
    drag_ = std::max(d, 0.0f);
    if (world_) world_->BodyChanged(*this);
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    // In the world the simulation's value counts; SetVelocity does not write velocity_ then, so
    // the field may be out of date.
    return world_ ? world_->BodyVelocity(*this) : velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (world_)
        world_->SetBodyVelocity(*this, v);
    else
        velocity_ = v;
}
Vector3 Rigidbody::angularVelocity() const {
    return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (world_)
        world_->SetBodyAngularVelocity(*this, w);
    else
        angularVelocity_ = w;
}
Vector3 Rigidbody::worldCenterOfMass() const {
    return world_ ? world_->BodyCenterOfMass(*this) : transform().position();
}
bool Rigidbody::IsSleeping() const {
    return world_ && world_->BodySleeping(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (world_ && !isKinematic_) world_->AddBodyForce(*this, force, mode);
}
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (world_ && !isKinematic_) world_->AddBodyTorque(*this, torque, mode);
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (world_ && !isKinematic_) world_->AddBodyForceAtPosition(*this, force, position, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!world_ || isKinematic_) return;
    // The closest point of the body's colliders to the centre; the centre of mass when the centre is inside.
    Vector3 com = worldCenterOfMass();
    Vector3 p = com;
    float best = std::numeric_limits<float>::infinity();
    bool inside = false;
    for (Collider* c : sceneObject().GetComponentsInChildren<Collider>()) {
        // The search also returns colliders of child objects that have a nearer body of their own,
        // and disabled ones; neither belongs to this body's surface.
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        Vector3 q = c->ClosestPoint(center);
        float d = Vector3::Distance(q, center);
        // ClosestPoint returns the centre itself when it lies inside a collider, which shows as
        // distance 0. No other collider can be nearer, so the search stops.
        if (d <= 0.0f) {
            inside = true;
            break;
        }
        if (d < best) {
            best = d;
            p = q;
        }
    }
    float distance = best;
    if (inside) {
        p = com;
        distance = 0;
    } else if (best == std::numeric_limits<float>::infinity()) {
        distance = Vector3::Distance(com, center); // a body without colliders
    }
    if (radius > 0 && distance > radius) return;
    // The push fades linearly to 0 at the radius: force 100, radius 10 and distance 2.5 give 100 *
    // (1 - 0.25) = 75.
    float magnitude = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowering the origin tilts the push upwards. Only the direction changes, since the distance
    // was measured from the real centre.
    Vector3 from = center - Vector3::up() * upwardsModifier;
    Vector3 dir = (p - from).Normalized();
    // When p coincides with the lowered centre there is no direction to push in, so nothing is
    // applied.
    if (dir == Vector3::zero()) return;
    AddForceAtPosition(dir * magnitude, p, mode);
}

} // namespace platform

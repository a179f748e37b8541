/*
 * Connects a collider to its scene's BulletWorld. OnEnable registers it, and while world_ is set,
 * shape and trigger edits are forwarded there; while it is null they only change fields.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

Collider::~Collider() {
    // Normally gone through OnDisable already; never call back into a half-destroyed collider.
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->ColliderChanged(*this);
}

int Collider::layer() const {
    return sceneObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The world answers for a registered collider; otherwise the search climbs from its own object
    // through the parents.
    if (world_) return world_->AttachedBody(*this);
    return sceneObject().GetComponentInParent<Rigidbody>(true);
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    // Built afresh from the current shape and transform, so this works without world_.
    return detail::WorldShape::Make(shape(), transform()).ClosestPoint(p);
}

void Collider::OnEnable() {
    scene().GetSystem<PhysicsWorld>().bullet().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

} // namespace platform

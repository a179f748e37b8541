/*
 * Holds a sphere's centre and radius, announces changes through ShapeChanged, and hands them out
 * unscaled as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

} // namespace platform

/*
 * Each setter stores its value before calling ShapeChanged, so a world that reads shape() in
 * response sees the new box.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

} // namespace platform

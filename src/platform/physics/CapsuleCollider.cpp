/*
 * Holds a capsule's dimensions and hands them out unscaled through shape(); setters store first
 * and then report through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/core/Log.h"
#include <string>

namespace platform {

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Only 0, 1 and 2 name an axis. SetDirection(3) on a new capsule logs an error, keeps
    // direction 1 and returns before ShapeChanged, so the world hears nothing.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '" + sceneObject().name() + "': direction " + std::to_string(axis) +
                   " is not an axis (0 x, 1 y, 2 z); it stays " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

} // namespace platform

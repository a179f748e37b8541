#pragma once
// Conversions between our maths types and Bullet's; only the adapter's sources include this.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/Transform.h"
#include <LinearMath/btTransform.h>

namespace platform::detail {

inline btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion Q(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// The pose of a placed shape, and the frame of a transform (position and rotation, no scale).
inline btTransform PoseOf(const WorldShape& w) {
    return btTransform(Bt(w.rotation), Bt(w.center));
}
inline btTransform FrameOf(const Transform& t) {
    return btTransform(Bt(t.rotation()), Bt(t.position()));
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    const float eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

} // namespace platform::detail

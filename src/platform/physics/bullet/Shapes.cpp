/*
 * Builds Bullet collision shapes from placed shapes, and compares and measures placed shapes
 * without using Bullet. The three functions share no state. MakeShape raises half extents and
 * radii to at least kMinShapeDimension, while SameDimensions and Volume use the sizes as given, so
 * a box with one zero extent still gets a solid Bullet shape but has volume 0.
 */
#include "platform/physics/bullet/Shapes.h"
#include "platform/physics/bullet/Conversions.h"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace platform::detail {

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
    switch (w.kind) {
    case ColliderShapeKind::Box: {
        Vector3 h = Vector3::Max(w.halfExtents, {kMinShapeDimension, kMinShapeDimension, kMinShapeDimension});
        auto box = std::make_unique<btBoxShape>(Bt(h));
        box->setMargin(BoxRounding(h));
        return box;
    }
    case ColliderShapeKind::Sphere:
        return std::make_unique<btSphereShape>(std::max(w.radius, kMinShapeDimension));
    case ColliderShapeKind::Capsule: {
        float r = std::max(w.radius, kMinShapeDimension);
        // Without a segment the two caps coincide, so a sphere has the same surface.
        if (w.halfSegment <= 0) return std::make_unique<btSphereShape>(r);
        // Bullet's capsule height is the distance between cap centres: radius 0.5 and halfSegment
        // 1 give h = 2 and a total length of 3.
        float h = 2 * w.halfSegment;
        if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    // The tolerance is absolute up to 1 and relative above it: 1e-6 for 0.5, but 2e-4 for 200.
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)); };
    return a.kind == b.kind && a.axis == b.axis && near(a.radius, b.radius) &&
           near(a.halfSegment, b.halfSegment) && near(a.halfExtents.x, b.halfExtents.x) &&
           near(a.halfExtents.y, b.halfExtents.y) && near(a.halfExtents.z, b.halfExtents.z);
}

float Volume(const WorldShape& w) {
    constexpr float pi = 3.14159265f;
    switch (w.kind) {
    case ColliderShapeKind::Box:
        return 8 * w.halfExtents.x * w.halfExtents.y * w.halfExtents.z;
    case ColliderShapeKind::Sphere:
        return 4.0f / 3.0f * pi * w.radius * w.radius * w.radius;
    case ColliderShapeKind::Capsule:
        return pi * w.radius * w.radius * (2 * w.halfSegment + 4.0f / 3.0f * w.radius);
    }
    return 0;
}

} // namespace platform::detail

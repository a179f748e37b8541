#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"

namespace platform {
class Transform;
}

namespace platform::detail {

// A collider's shape placed in the world, with its object's scale applied; the exact tests that the
// queries, the explosion force and the debug outline use.
struct WorldShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 center;
    Quaternion rotation;
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // the rotation's columns
    Vector3 halfExtents;                                 // box
    float radius = 0;                                    // sphere, capsule
    float halfSegment = 0;      // capsule: half the distance between the caps' centres
    int axis = 1;               // capsule
    Vector3 segmentA, segmentB; // capsule: the caps' centres
    Vector3 aabbMin, aabbMax;

    static WorldShape Make(const ColliderShape& s, const Transform& t);
    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);

    // The point of the shape nearest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    bool Contains(Vector3 p) const;
    bool OverlapsSphere(Vector3 c, float r) const;
    // other must be a box.
    bool OverlapsBox(const WorldShape& box) const;
    // The first entry of the ray o + t d (d unit) with t in [0, maxT]; a ray starting inside misses.
    bool Raycast(Vector3 o, Vector3 d, float maxT, float& t, Vector3& normal) const;

    // Whether two shapes touch as the step's solid contacts see them, which trigger contacts must agree
    // with: spheres and capsules exactly, a box against a round shape with its edges rounded by
    // BoxRounding, two boxes as sharp boxes.
    bool Touches(const WorldShape& other) const;
};

// How much a box's edges and corners are rounded in contacts: 0.04, or half its thinnest half extent
// when that is smaller. Its faces stay where they are.
float BoxRounding(Vector3 halfExtents);
// The smallest dimension the step gives a shape: thinner boxes and smaller radii are raised to it.
inline constexpr float kMinShapeDimension = 1e-4f;

} // namespace platform::detail

#pragma once
// Overlap and ray queries over a tree of their own, decided by the exact shape tests.
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/physics/bullet/Records.h"
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <cstdint>
#include <vector>

namespace platform::detail {

// Runs queries against the colliders' views (ColliderSlot::view), one tree leaf each. The tree is apart
// from the simulation's broadphase: keeping it current never touches what a step reads.
class Queries {
public:
    Queries() = default;
    Queries(const Queries&) = delete;
    Queries& operator=(const Queries&) = delete;

    // A collider's view joins, moved, or leaves.
    void Insert(ColliderSlot& s);
    void Move(ColliderSlot& s);
    void Remove(ColliderSlot& s);
    // A little rebalancing after moves.
    void Tidy() { tree_.optimizeIncremental(1); }

    // The colliders on the masked layers touching the oriented box or the sphere, in creation order; the
    // list lasts until the next query.
    const std::vector<ColliderSlot*>& Box(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                          uint32_t mask);
    const std::vector<ColliderSlot*>& Sphere(Vector3 center, float radius, uint32_t mask);
    // The nearest collider along the ray (lowest creation order on a tie), or null.
    ColliderSlot* Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance, Vector3& normal);

private:
    template <class Test>
    void Gather(btVector3 mn, btVector3 mx, uint32_t mask, const Test& test);

    btDbvt tree_;
    std::vector<ColliderSlot*> slots_;
};

} // namespace platform::detail

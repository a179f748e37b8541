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

    // A collider's view joins, moved, changed layer, or leaves.
    void Insert(ColliderSlot& s);
    void Move(ColliderSlot& s);
    void Relayer(ColliderSlot& s);
    void Remove(ColliderSlot& s);
    // Rebalancing after moves: a little each time, or a rebuild once many leaves came in one by one.
    void Tidy();
    // Rebuilds the tree when a quarter of its leaves came in one by one since the last rebuild.
    bool Rebuilt();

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

    // What a query needs to turn a candidate away, side by side, so that most leaves it meets cost no
    // look-up of their collider. Tree leaves hold indices into this list.
    struct Leaf {
        btVector3 min, max; // the view's bounds
        uint32_t layerBit = 0;
        ColliderSlot* slot = nullptr;
        btDbvtNode* node = nullptr;
    };
    btDbvt tree_;
    int inserted_ = 0; // leaves inserted since the last rebuild
    int updates_ = 0;  // leaves moved in the tree since the last rebalancing
    std::vector<Leaf> leaves_;
    std::vector<int> freeLeaves_;
    std::vector<ColliderSlot*> slots_;
};

} // namespace platform::detail

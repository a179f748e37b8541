#pragma once
// Overlap and ray queries through Bullet's broadphase, decided by the exact shape tests.
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/physics/bullet/Records.h"
#include <cstdint>
#include <vector>

class btDbvtBroadphase;

namespace platform::detail {

// Runs queries against the proxies of a broadphase whose bounds and layer bits are current. Each proxy's
// filter mask holds the layers of its colliders, so other layers are turned away without look-ups.
class Queries {
public:
    explicit Queries(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}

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

    btDbvtBroadphase& broadphase_;
    std::vector<ColliderSlot*> slots_;
    std::vector<Entry*> entries_;
};

} // namespace platform::detail

#include "platform/physics/bullet/Queries.h"
#include "platform/physics/bullet/Conversions.h"
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>

namespace platform::detail {

namespace {

bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

} // namespace

template <class Test>
void Queries::Gather(btVector3 mn, btVector3 mx, uint32_t mask, const Test& test) {
    struct Collect : btBroadphaseAabbCallback {
        Collect(btVector3 lo, btVector3 hi, uint32_t m, const Test& t, std::vector<ColliderSlot*>& o)
            : mn(lo), mx(hi), mask(m), test(t), out(o) {}
        btVector3 mn, mx;
        uint32_t mask;
        const Test& test;
        std::vector<ColliderSlot*>& out;
        bool process(const btBroadphaseProxy* p) override {
            // Layers and bounds kept in the proxy turn most candidates away before any look-up.
            if (!(static_cast<uint32_t>(p->m_collisionFilterMask) & mask)) return true;
            if (p->m_aabbMax.x() < mn.x() || p->m_aabbMin.x() > mx.x() || p->m_aabbMax.y() < mn.y() ||
                p->m_aabbMin.y() > mx.y() || p->m_aabbMax.z() < mn.z() || p->m_aabbMin.z() > mx.z())
                return true;
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (ColliderSlot* only = OnlySlotOf(o)) {
                Consider(*only);
                return true;
            }
            for (ColliderSlot* s : EntryOf(o)->colliders)
                Consider(*s);
            return true;
        }
        void Consider(ColliderSlot& s) {
            const WorldShape& w = s.world;
            if (w.aabbMax.x < mn.x() || w.aabbMin.x > mx.x() || w.aabbMax.y < mn.y() ||
                w.aabbMin.y > mx.y() || w.aabbMax.z < mn.z() || w.aabbMin.z > mx.z())
                return;
            if (test(w) && InMask(mask, s.owner->layer())) out.push_back(&s);
        }
    };
    slots_.clear();
    Collect collect(mn, mx, mask, test, slots_);
    btVector3 slack(0.001f, 0.001f, 0.001f);
    broadphase_.aabbTest(mn - slack, mx + slack, collect);
    std::sort(slots_.begin(), slots_.end(),
              [](ColliderSlot* x, ColliderSlot* y) { return x->order < y->order; });
}

const std::vector<ColliderSlot*>& Queries::Box(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                               uint32_t mask) {
    WorldShape box = WorldShape::Box(center, orientation.Normalized(), halfExtents);
    Gather(Bt(box.aabbMin), Bt(box.aabbMax), mask, [&](const WorldShape& w) { return w.OverlapsBox(box); });
    return slots_;
}

const std::vector<ColliderSlot*>& Queries::Sphere(Vector3 center, float radius, uint32_t mask) {
    radius = std::max(radius, 0.0f);
    btVector3 r(radius, radius, radius);
    Gather(Bt(center) - r, Bt(center) + r, mask,
           [&](const WorldShape& w) { return w.OverlapsSphere(center, radius); });
    return slots_;
}

ColliderSlot* Queries::Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance,
                               Vector3& normal) {
    Vector3 d = ray.direction.Normalized();
    if (d == Vector3::zero() || !(maxDistance >= 0)) return nullptr;
    // The broadphase bounds are tight and its test strict: reach a little further, the exact test decides.
    float reach = std::min(maxDistance, 1e6f);
    reach += 0.01f + reach * 1e-5f;
    btVector3 from = Bt(ray.origin), to = Bt(ray.origin + d * reach);
    struct Collect : btBroadphaseRayCallback {
        std::vector<Entry*>* out = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            out->push_back(EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)));
            return true;
        }
    } collect;
    btVector3 dir = Bt(d);
    for (int i = 0; i < 3; ++i) {
        collect.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0;
    }
    collect.m_lambda_max = dir.dot(to - from);
    entries_.clear();
    collect.out = &entries_;
    broadphase_.rayTest(from, to, collect);
    ColliderSlot* best = nullptr;
    float bestT = 0;
    Vector3 bestNormal;
    for (Entry* e : entries_)
        for (ColliderSlot* s : e->colliders) {
            if (!InMask(mask, s->owner->layer())) continue;
            float t;
            Vector3 n;
            if (!s->world.Raycast(ray.origin, d, maxDistance, t, n)) continue;
            if (!best || t < bestT || (t == bestT && s->order < best->order)) {
                best = s;
                bestT = t;
                bestNormal = n;
            }
        }
    if (best) {
        distance = bestT;
        normal = bestNormal;
    }
    return best;
}

} // namespace platform::detail

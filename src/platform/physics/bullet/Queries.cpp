#include "platform/physics/bullet/Queries.h"
#include "platform/physics/bullet/Conversions.h"
#include <algorithm>

namespace platform::detail {

namespace {

// Leaves are kept this much larger than their collider, so small moves need no tree update.
constexpr float kLeafMargin = 0.1f;

btDbvtVolume VolumeOf(const WorldShape& w) {
    return btDbvtVolume::FromMM(Bt(w.aabbMin), Bt(w.aabbMax));
}

bool Apart(const WorldShape& w, const btVector3& mn, const btVector3& mx) {
    return w.aabbMax.x < mn.x() || w.aabbMin.x > mx.x() || w.aabbMax.y < mn.y() || w.aabbMin.y > mx.y() ||
           w.aabbMax.z < mn.z() || w.aabbMin.z > mx.z();
}

} // namespace

void Queries::Insert(ColliderSlot& s) {
    btDbvtVolume v = VolumeOf(s.view);
    v.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    s.leaf = tree_.insert(v, &s);
}

void Queries::Move(ColliderSlot& s) {
    if (!s.leaf) return;
    btDbvtVolume v = VolumeOf(s.view);
    tree_.update(s.leaf, v, kLeafMargin);
}

void Queries::Remove(ColliderSlot& s) {
    if (!s.leaf) return;
    tree_.remove(s.leaf);
    s.leaf = nullptr;
}

template <class Test>
void Queries::Gather(btVector3 mn, btVector3 mx, uint32_t mask, const Test& test) {
    struct Collect : btDbvt::ICollide {
        Collect(btVector3 lo, btVector3 hi, uint32_t m, const Test& t, std::vector<ColliderSlot*>& o)
            : mn(lo), mx(hi), mask(m), test(t), out(o) {}
        btVector3 mn, mx;
        uint32_t mask;
        const Test& test;
        std::vector<ColliderSlot*>& out;
        void Process(const btDbvtNode* leaf) override {
            auto* s = static_cast<ColliderSlot*>(leaf->data);
            if (!(s->layerBit & mask) || Apart(s->view, mn, mx)) return;
            if (test(s->view)) out.push_back(s);
        }
    };
    slots_.clear();
    if (!tree_.m_root) return;
    Collect collect(mn, mx, mask, test, slots_);
    btVector3 slack(0.001f, 0.001f, 0.001f);
    tree_.collideTV(tree_.m_root, btDbvtVolume::FromMM(mn - slack, mx + slack), collect);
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
    if (d == Vector3::zero() || !(maxDistance >= 0) || !tree_.m_root) return nullptr;
    // The tree's test is strict: reach a little further, the exact test decides.
    float reach = std::min(maxDistance, 1e6f);
    reach += 0.01f + reach * 1e-5f;
    struct Collect : btDbvt::ICollide {
        Vector3 origin, dir;
        float maxDistance = 0;
        uint32_t mask = 0;
        ColliderSlot* best = nullptr;
        float bestT = 0;
        Vector3 bestNormal;
        void Process(const btDbvtNode* leaf) override {
            auto* s = static_cast<ColliderSlot*>(leaf->data);
            if (!(s->layerBit & mask)) return;
            float t;
            Vector3 n;
            if (!s->view.Raycast(origin, dir, maxDistance, t, n)) return;
            if (!best || t < bestT || (t == bestT && s->order < best->order)) {
                best = s;
                bestT = t;
                bestNormal = n;
            }
        }
    } collect;
    collect.origin = ray.origin;
    collect.dir = d;
    collect.maxDistance = maxDistance;
    collect.mask = mask;
    btDbvt::rayTest(tree_.m_root, Bt(ray.origin), Bt(ray.origin + d * reach), collect);
    if (collect.best) {
        distance = collect.bestT;
        normal = collect.bestNormal;
    }
    return collect.best;
}

} // namespace platform::detail

#include "platform/physics/bullet/Queries.h"
#include "platform/physics/bullet/Conversions.h"
#include <algorithm>

namespace platform::detail {

namespace {

// Leaves of colliders that moved are kept this much larger, and stretched ahead along their last move
// (that many times it, at most kMaxLead), so that steady small moves seldom need a tree update.
constexpr float kLeafMargin = 0.05f, kLead = 4, kMaxLead = 1;
constexpr int kUpdatesPerPass = 8;

// The tree's bounds of every leaf lie within this far of the origin. A collider flung out of all reason
// (a huge or infinite position, NaN) sits at the edge instead: the tree's rebuild splits leaves by their
// centres, and infinite or NaN ones corrupt its memory.
constexpr float kFar = 1e9f;

float Bounded(float v) {
    return v > kFar ? kFar : (v >= -kFar ? v : -kFar); // NaN fails both tests: the near edge
}

btVector3 Bounded(Vector3 v) {
    return btVector3(Bounded(v.x), Bounded(v.y), Bounded(v.z));
}

btDbvtVolume VolumeOf(const WorldShape& w) {
    return btDbvtVolume::FromMM(Bounded(w.aabbMin), Bounded(w.aabbMax));
}

bool Apart(const btVector3& amin, const btVector3& amax, const btVector3& mn, const btVector3& mx) {
    return amax.x() < mn.x() || amin.x() > mx.x() || amax.y() < mn.y() || amin.y() > mx.y() ||
           amax.z() < mn.z() || amin.z() > mx.z();
}

} // namespace

void Queries::Insert(ColliderSlot& s) {
    if (s.leaf >= 0) return;
    if (freeLeaves_.empty()) {
        s.leaf = static_cast<int>(leaves_.size());
        leaves_.emplace_back();
    } else {
        s.leaf = freeLeaves_.back();
        freeLeaves_.pop_back();
    }
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    l.min = Bounded(s.view.aabbMin);
    l.max = Bounded(s.view.aabbMax);
    l.layerBit = s.layerBit;
    l.slot = &s;
    l.node = tree_.insert(VolumeOf(s.view), nullptr); // tight while it stands still
    l.node->dataAsInt = s.leaf;
    ++inserted_;
}

void Queries::Tidy() {
    if (Rebuilt()) return;
    // One pass of rebalancing for every few leaves that moved in the tree.
    if (int passes = updates_ / kUpdatesPerPass; passes > 0) {
        tree_.optimizeIncremental(passes);
        updates_ -= passes * kUpdatesPerPass;
    }
}

bool Queries::Rebuilt() {
    if (inserted_ <= 16 || inserted_ * 4 <= tree_.m_leaves) return false;
    tree_.optimizeTopDown();
    inserted_ = 0;
    updates_ = 0;
    return true;
}

void Queries::Move(ColliderSlot& s) {
    if (s.leaf < 0) return;
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    btVector3 lead = (Bounded(s.view.aabbMin) - l.min) * kLead;
    lead.setMax(btVector3(-kMaxLead, -kMaxLead, -kMaxLead));
    lead.setMin(btVector3(kMaxLead, kMaxLead, kMaxLead));
    l.min = Bounded(s.view.aabbMin);
    l.max = Bounded(s.view.aabbMax);
    btDbvtVolume v = VolumeOf(s.view);
    if (tree_.update(l.node, v, lead, kLeafMargin)) ++updates_;
}

void Queries::Relayer(ColliderSlot& s) {
    if (s.leaf >= 0) leaves_[static_cast<size_t>(s.leaf)].layerBit = s.layerBit;
}

void Queries::Remove(ColliderSlot& s) {
    if (s.leaf < 0) return;
    Leaf& l = leaves_[static_cast<size_t>(s.leaf)];
    tree_.remove(l.node);
    l = Leaf{};
    freeLeaves_.push_back(s.leaf);
    s.leaf = -1;
}

template <class Test>
void Queries::Gather(btVector3 mn, btVector3 mx, uint32_t mask, const Test& test) {
    struct Collect : btDbvt::ICollide {
        Collect(btVector3 lo, btVector3 hi, uint32_t m, const Test& t, const std::vector<Leaf>& l,
                std::vector<ColliderSlot*>& o)
            : mn(lo), mx(hi), mask(m), test(t), leaves(l), out(o) {}
        btVector3 mn, mx;
        uint32_t mask;
        const Test& test;
        const std::vector<Leaf>& leaves;
        std::vector<ColliderSlot*>& out;
        void Process(const btDbvtNode* node) override {
            const Leaf& l = leaves[static_cast<size_t>(node->dataAsInt)];
            if (!(l.layerBit & mask) || Apart(l.min, l.max, mn, mx)) return;
            if (test(l.slot->view)) out.push_back(l.slot);
        }
    };
    slots_.clear();
    if (!tree_.m_root) return;
    Rebuilt();
    Collect collect(mn, mx, mask, test, leaves_, slots_);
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
    Rebuilt();
    // The tree's test is strict: reach a little further, the exact test decides.
    float reach = std::min(maxDistance, 1e6f);
    reach += 0.01f + reach * 1e-5f;
    struct Collect : btDbvt::ICollide {
        explicit Collect(const std::vector<Leaf>& l) : leaves(l) {}
        const std::vector<Leaf>& leaves;
        Vector3 origin, dir;
        float maxDistance = 0;
        uint32_t mask = 0;
        ColliderSlot* best = nullptr;
        float bestT = 0;
        Vector3 bestNormal;
        void Process(const btDbvtNode* node) override {
            const Leaf& l = leaves[static_cast<size_t>(node->dataAsInt)];
            if (!(l.layerBit & mask)) return;
            ColliderSlot* s = l.slot;
            float t;
            Vector3 n;
            if (!s->view.Raycast(origin, dir, maxDistance, t, n)) return;
            if (!best || t < bestT || (t == bestT && s->order < best->order)) {
                best = s;
                bestT = t;
                bestNormal = n;
            }
        }
    } collect(leaves_);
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

/*
 * Keeps two bounding-box trees, one of triggers and one of static solids, and lets the colliders
 * of bodies search them for touching pairs. A slot's trigger flag selects its tree in Insert, Move
 * and Remove alike, and its pairLeaf is set exactly while it is in one. Find only reads the slots'
 * records, so a moved shape must go through Move first or the search meets its old box.
 */
#include "platform/physics/bullet/TriggerPairs.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/Conversions.h"

namespace platform::detail {

namespace {

btDbvtVolume VolumeOf(const WorldShape& w) {
    return btDbvtVolume::FromMM(Bt(w.aabbMin), Bt(w.aabbMax));
}

} // namespace

void TriggerPairs::Insert(ColliderSlot& s) {
    if (s.pairLeaf) return;
    s.pairLeaf = (s.trigger ? triggers_ : statics_).insert(VolumeOf(s.world), &s);
}

void TriggerPairs::Move(ColliderSlot& s) {
    if (!s.pairLeaf) return;
    btDbvtVolume v = VolumeOf(s.world);
    (s.trigger ? triggers_ : statics_).update(s.pairLeaf, v);
}

void TriggerPairs::Remove(ColliderSlot& s) {
    // A slot's trigger flag changes only while it is out (BulletWorld::ColliderChanged).
    if (!s.pairLeaf) return;
    (s.trigger ? triggers_ : statics_).remove(s.pairLeaf);
    s.pairLeaf = nullptr;
}

void TriggerPairs::Find(const SlotList<ColliderSlot>& slots, const BulletWorld& world,
                        std::vector<Touch>& out) {
    struct Collect : btDbvt::ICollide {
        Collect(const BulletWorld& w, std::vector<Touch>& o) : world(w), out(o) {}
        const BulletWorld& world;
        std::vector<Touch>& out;
        ColliderSlot* seeker = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* found = static_cast<ColliderSlot*>(leaf->data);
            // A trigger on a body is itself a leaf of the tree it searches.
            if (found == seeker) return;
            // Two triggers on bodies meet from both sides: the one made first finds the other.
            if (seeker->trigger && found->trigger && found->entry->body && found->order < seeker->order)
                return;
            // The tree compares boxes only; the shape test rejects pairs whose boxes overlap but
            // whose shapes don't.
            if (!world.PairAllowed(*seeker, *found) || !seeker->world.Touches(found->world)) return;
            // The lower order goes first, so a pair has one key whichever side finds it: orders 7
            // and 3 give (3, 7).
            ColliderSlot* a = seeker->order < found->order ? seeker : found;
            ColliderSlot* b = a == seeker ? found : seeker;
            out.push_back({PairKey{a->order, b->order, true}, a, b, {}, false});
        }
    } collect(world, out);
    if (!triggers_.m_root) return;
    // Each call reinserts one leaf per tree, spreading the upkeep of the trees over the steps.
    triggers_.optimizeIncremental(1);
    statics_.optimizeIncremental(1);
    for (ColliderSlot& s : slots) {
        if (!s.entry || !s.entry->body) continue;
        collect.seeker = &s;
        btDbvtVolume v = VolumeOf(s.world);
        triggers_.collideTV(triggers_.m_root, v, collect);
        if (s.trigger && statics_.m_root) statics_.collideTV(statics_.m_root, v, collect);
    }
}

} // namespace platform::detail

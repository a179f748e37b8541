/*
 * Turns a step's touches into enter, stay and exit events and calls the listeners on both
 * colliders. Collect adds the solid contacts to the touches it is given, sorts them by key and
 * merges them with the pairs of the step before, which lie in the same order. Its enter and stay
 * events refer by index into active_ and points_, so they hold until the next Collect. Deliver
 * takes the events one at a time, and AfterStep comes last because it can move the lists.
 * Listeners may end pairs meanwhile, so Live is asked again before each side is called.
 */
#include "platform/physics/bullet/ContactEvents.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/Records.h"
#include "platform/scene/Behaviour.h"
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <iterator>
#include <tuple>

namespace platform::detail {

namespace {

using HeardList = std::vector<Hearers::One>;

ColliderSlot* SlotOf(const Entry& e, int index) {
    if (e.colliders.empty()) return nullptr;
    // The index counts only for a body with several colliders, so e.colliders must keep the order
    // of the child shapes that Bullet numbers. An index out of range gives null, and Collect skips
    // that point.
    if (!e.isBody || e.colliders.size() == 1) return e.colliders[0];
    if (index >= 0 && index < static_cast<int>(e.colliders.size())) return e.colliders[index];
    return nullptr;
}

Vector3 PreStepVelocity(const ColliderSlot& s) {
    // A collider without a body, or on a kinematic one, counts as standing still.
    return s.entry->body && !s.entry->body->kinematic ? s.entry->body->preStepVelocity : Vector3{};
}

// The listening behaviours on an object, in component order.
void Gather(const SceneObject& obj, HeardList& out) {
    for (auto& comp : obj.components()) {
        if (!comp->IsAlive()) continue;
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (!b) continue;
        auto* t = dynamic_cast<TriggerListener*>(b);
        auto* c = dynamic_cast<CollisionListener*>(b);
        // Disabled behaviours are listed too: the list is cached and enabling one does not renew
        // it, so SendTo checks the state at each call.
        if (t || c) out.push_back({Ref<Behaviour>(b), t, c});
    }
}

// The behaviours that hear a collider in the world: on its object, then on its body's object, kept in its
// slot until one of the two objects gains a component or the collider changes body.
const Hearers& CurrentHearers(ColliderSlot& s) {
    const SceneObject& own = *s.owner;
    const SceneObject* body = s.entry && s.entry->body ? &s.entry->body->rb->sceneObject() : nullptr;
    // With the body on the collider's own object, a second Gather would list the same listeners
    // twice and call them twice.
    if (body == &own) body = nullptr;
    Hearers& h = s.hearers;
    if (h.list && h.bodyObject == body && h.ownAdded == own.componentsAdded() &&
        (!body || h.bodyAdded == body->componentsAdded()))
        return h;
    // A new list is made instead of clearing the old one, because a SendTo further up the stack
    // may still be walking that one while its listener adds a component.
    auto list = std::make_shared<HeardList>();
    Gather(own, *list);
    if (body) Gather(*body, *list);
    h = {list, body, own.componentsAdded(), body ? body->componentsAdded() : 0,
         std::any_of(list->begin(), list->end(),
                     [](const Hearers::One& o) { return o.collision != nullptr; })};
    return h;
}

// The same for any collider; one that has left the world (its exits) is looked at afresh.
std::shared_ptr<const HeardList> HearersOf(Collider& receiver) {
    if (ColliderSlot* s = BulletWorld::SlotOf(receiver)) return CurrentHearers(*s).list;
    auto list = std::make_shared<HeardList>();
    Gather(receiver.sceneObject(), *list);
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->sceneObject() != &receiver.sceneObject())
        Gather(rb->sceneObject(), *list);
    return list;
}

// Calls the listeners on the collider's object and on its body's object.
void SendTo(Collider& receiver, Collider& other, ContactEventType type, bool trigger,
            const ContactPoint* contacts, uint32_t contactCount, Vector3 relativeVelocity, bool flipNormals) {
    // Holding the shared pointer keeps this list alive through the loop, even if a listener makes
    // the slot replace it.
    std::shared_ptr<const HeardList> heard = HearersOf(receiver);
    auto hears = [trigger](const Hearers::One& h) {
        return trigger ? h.trigger != nullptr : h.collision != nullptr;
    };
    if (std::none_of(heard->begin(), heard->end(), hears)) return;
    Ref<Collider> otherRef(other);
    Collision collision;
    if (!trigger) {
        collision.collider = otherRef;
        collision.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
        collision.contacts.assign(contacts, contacts + contactCount);
        // The points are stored as a sees them; b gets its own copy with the normals turned round.
        if (flipNormals)
            for (ContactPoint& cp : collision.contacts)
                cp.normal = -cp.normal;
        collision.relativeVelocity = relativeVelocity;
    }
    for (const Hearers::One& h : *heard) {
        if (!hears(h)) continue;
        Behaviour* b = h.behaviour.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        // An earlier listener may have destroyed the other collider, and then the remaining ones
        // are not called.
        if (!otherRef) return;
        if (trigger) {
            if (type == ContactEventType::Enter) h.trigger->OnTriggerEnter(other);
            if (type == ContactEventType::Stay) h.trigger->OnTriggerStay(other);
            if (type == ContactEventType::Exit) h.trigger->OnTriggerExit(other);
        } else {
            if (type == ContactEventType::Enter) h.collision->OnCollisionEnter(collision);
            if (type == ContactEventType::Stay) h.collision->OnCollisionStay(collision);
            if (type == ContactEventType::Exit) h.collision->OnCollisionExit(collision);
        }
    }
}

} // namespace

const std::vector<ContactEvent>& ContactEvents::Collect(btCollisionDispatcher& dispatcher,
                                                        const BulletWorld& world,
                                                        std::vector<Touch>& touches) {
    // Contact points are kept only for pairs that someone hears as collisions; a pair that nobody does
    // needs one touch to go on, however many points its manifolds hold.
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points is no
        // touch.
        if (np == 0) continue;
        const Entry* e0 = EntryOf(m->getBody0());
        const Entry* e1 = EntryOf(m->getBody1());
        ColliderSlot *last0 = nullptr, *last1 = nullptr;
        bool allowed = false, heard = false;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderSlot* s0 = SlotOf(*e0, pt.m_index0);
            ColliderSlot* s1 = SlotOf(*e1, pt.m_index1);
            if (!s0 || !s1) continue;
            // Points of one pair usually follow each other, so the answers for the pair are
            // reused. last0 and last1 keep Bullet's order, as they are set before the swap below.
            bool again = s0 == last0 && s1 == last1;
            if (!again) {
                last0 = s0;
                last1 = s1;
                allowed = world.PairAllowed(*s0, *s1);
                heard = allowed && (CurrentHearers(*s0).collision || CurrentHearers(*s1).collision);
            }
            if (!allowed || (again && !heard)) continue;
            // The normal on body 1 points from 1 towards 0.
            ContactPoint cp{V((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                            V(pt.m_normalWorldOnB), pt.getDistance()};
            // The key needs the lower order first, so orders 7 and 3 give the key 3, 7, and the
            // normal turns with the swap to stay as seen by a.
            if (s0->order > s1->order) {
                std::swap(s0, s1);
                cp.normal = -cp.normal;
            }
            touches.push_back({PairKey{s0->order, s1->order, false}, s0, s1, cp, heard});
        }
    }
    // Sorting puts a pair's touches side by side for the merge; being stable, it leaves their
    // points in the order found.
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y) { return x.key < y.key; });

    // The slots' lists of pairs are made anew below (an ended pair is already off the list of its slot
    // that is left).
    for (const ActivePair& p : active_)
        if (!p.ended) {
            p.slotA->pairs.clear();
            p.slotB->pairs.clear();
        }
    next_.clear();
    events_.clear();
    points_.clear();
    auto old = active_.begin();
    // Old pairs with a key below the next touch no longer touch, so they exit; a null key flushes
    // the rest. With old pairs (1,2) and (1,5) and touches (1,5) and (3,4), the events are exit
    // (1,2), stay (1,5), enter (3,4). Ended pairs are passed over, their exits having been
    // returned by EndPairsOf.
    auto flushOldBefore = [&](const PairKey* key) {
        for (; old != active_.end() && (!key || old->key < *key); ++old)
            if (!old->ended)
                events_.push_back(ContactEvent::Exit(old->key, std::move(old->a), std::move(old->b)));
    };
    for (size_t i = 0; i < touches.size();) {
        const Touch& t = touches[i];
        size_t j = i + 1;
        while (j < touches.size() && touches[j].key == t.key)
            ++j;
        flushOldBefore(&t.key);
        // A pair that was ended and touches again enters anew, since its exit has already been
        // handed out.
        bool stays = old != active_.end() && old->key == t.key && !old->ended;
        ActivePair pair{t.key, {}, {}, t.a, t.b};
        if (stays) {
            pair.a = std::move(old->a);
            pair.b = std::move(old->b);
        } else {
            pair.a = Ref<Collider>(t.a->collider);
            pair.b = Ref<Collider>(t.b->collider);
        }
        // Without this step the next flush would send an exit for a pair that stays, with
        // references already moved away.
        if (old != active_.end() && old->key == t.key) ++old;
        ContactEvent e;
        e.type = stays ? ContactEventType::Stay : ContactEventType::Enter;
        e.key = t.key;
        // The place in next_ becomes the place in active_ after the swap below, which is where
        // Live looks.
        e.pair = static_cast<uint32_t>(next_.size());
        e.firstContact = static_cast<uint32_t>(points_.size());
        for (size_t k = i; k < j; ++k)
            if (touches[k].heard) points_.push_back(touches[k].point);
        e.contactCount = static_cast<uint32_t>(points_.size()) - e.firstContact;
        // If a moves at 2 along x and b stands still, this is -2 along x; Deliver negates it for
        // b.
        e.relativeVelocity = PreStepVelocity(*t.b) - PreStepVelocity(*t.a);
        events_.push_back(std::move(e));
        next_.push_back(std::move(pair));
        i = j;
    }
    flushOldBefore(nullptr);
    active_.swap(next_);
    next_.clear();
    recentTouches_ = std::max(recentTouches_, touches.size());
    recentPairs_ = std::max(recentPairs_, active_.size());
    recentEvents_ = std::max(recentEvents_, events_.size());
    recentPoints_ = std::max(recentPoints_, points_.size());
    touches.clear();
    Index();
    return events_;
}

namespace {

constexpr int kStepsBetweenChecks = 500;  // 10 s of steps of 0.02 s
constexpr size_t kKeepBytes = 256 * 1024; // lists this small stay as they are
constexpr size_t kOverUse = 4;            // room this many times the recent use is let go

// Lets go of a list's room beyond what it recently used, keeping what it holds.
template <class T>
void Trim(std::vector<T>& v, size_t recent) {
    // With elements of 64 bytes, a capacity of 8192 takes 512 KB, over the limit. A recent use of
    // 1000 gives 4000, below 8192, so the list shrinks to room for 1000; a recent use of 2048
    // gives 8192 and it stays.
    if (v.capacity() * sizeof(T) <= kKeepBytes || v.capacity() <= kOverUse * recent) return;
    std::vector<T> kept;
    kept.reserve(std::max(recent, v.size()));
    std::move(v.begin(), v.end(), std::back_inserter(kept));
    v.swap(kept);
}

} // namespace

void ContactEvents::AfterStep(std::vector<Touch>& touches) {
    if (++steps_ < kStepsBetweenChecks) return;
    Trim(touches, recentTouches_);
    Trim(active_, recentPairs_);
    Trim(next_, recentPairs_);
    Trim(events_, recentEvents_);
    Trim(points_, recentPoints_);
    // The peaks start again from zero, so one busy step holds the room only until a later check
    // finds far less use.
    recentTouches_ = recentPairs_ = recentEvents_ = recentPoints_ = 0;
    steps_ = 0;
}

void ContactEvents::Index() {
    // Expects the slots' lists to be empty, as Collect leaves them. Indices go in ascending, which
    // is what gives EndPairsOf its pair order.
    for (uint32_t i = 0; i < active_.size(); ++i) {
        active_[i].slotA->pairs.push_back(i);
        active_[i].slotB->pairs.push_back(i);
    }
}

std::vector<ContactEvent> ContactEvents::EndPairsOf(ColliderSlot& s) {
    std::vector<ContactEvent> exits;
    for (uint32_t i : s.pairs) {
        ActivePair& p = active_[i];
        if (p.ended) continue;
        // The pair is marked and not erased, because events and other slots refer to active_ by
        // index and erasing would shift them.
        p.ended = true;
        // The other slot must forget the pair too, as slot pointers of an ended pair are no longer
        // to be followed.
        std::erase(p.slotA == &s ? p.slotB->pairs : p.slotA->pairs, i);
        exits.push_back(ContactEvent::Exit(p.key, std::move(p.a), std::move(p.b)));
    }
    s.pairs.clear();
    return exits;
}

std::pair<Collider*, Collider*> ContactEvents::Live(const ContactEvent& e) const {
    if (e.type == ContactEventType::Exit) return {e.a.Get(), e.b.Get()};
    const ActivePair& p = active_[e.pair];
    // The references of an ended pair have moved into its exit, so an enter or stay still waiting
    // is dropped.
    if (p.ended) return {};
    return {p.a.Get(), p.b.Get()};
}

void ContactEvents::Deliver(const ContactEvent& e) {
    auto [a, b] = Live(e);
    if (!a || !b) return;
    const ContactPoint* contacts = e.contactCount ? &points_[e.firstContact] : nullptr;
    SendTo(*a, *b, e.type, e.key.trigger, contacts, e.contactCount, e.relativeVelocity, false);
    // The listeners of a may have destroyed a collider or ended the pair, in which case b's
    // listeners must not hear this event.
    std::tie(a, b) = Live(e);
    if (!a || !b) return;
    SendTo(*b, *a, e.type, e.key.trigger, contacts, e.contactCount, -e.relativeVelocity, true);
}

} // namespace platform::detail

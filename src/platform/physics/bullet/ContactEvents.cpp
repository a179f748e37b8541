/*
 * Turns Bullet's contact points into enter, stay and exit events and hands them to the listeners
 * of both colliders. Collect reduces the manifolds to one entry per collider pair and compares
 * these with active_, the pairs that touched last time. It calls no listener itself: the events go
 * back to the caller, and Deliver later sends them one at a time. EndPairsOf takes pairs out of
 * active_ early, and Deliver reads the same map, so an enter or stay still waiting for such a pair
 * is dropped.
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

namespace platform::detail {

namespace {

// Starts as a single contact point; Collect then merges those with equal keys into the first. The
// slots are raw pointers, used only while Collect runs.
struct Touch {
    PairKey key;
    ColliderSlot* a;
    ColliderSlot* b;
    std::vector<ContactPoint> contacts; // as seen by a
};

// The index picks the child of a body built from several colliders. With a single collider it is
// ignored, since Bullet gives -1 for a shape without children. Null makes Collect skip the point.
ColliderSlot* SlotOf(const Entry& e, int index) {
    if (e.colliders.empty()) return nullptr;
    if (!e.isBody || e.colliders.size() == 1) return e.colliders[0];
    if (index >= 0 && index < static_cast<int>(e.colliders.size())) return e.colliders[index];
    return nullptr;
}

// By the time contacts are collected the solver has already changed the velocities, so the speed
// of approach comes from the value saved beforehand. Kinematic bodies and colliders without a body
// count as not moving.
Vector3 PreStepVelocity(const ColliderSlot& s) {
    return s.entry->body && !s.entry->body->kinematic ? s.entry->body->preStepVelocity : Vector3{};
}

// Calls the listeners on the collider's object and on its body's object.
void SendTo(Collider& receiver, Collider& other, ContactEventType type, bool trigger,
            const std::vector<ContactPoint>& contacts, Vector3 relativeVelocity, bool flipNormals) {
    // Gathered before the first call, because a callback may add or remove components while the
    // list is being walked.
    std::vector<Ref<Behaviour>> listeners;
    auto gather = [&](const SceneObject& obj) {
        for (auto& comp : obj.components()) {
            if (!comp->IsAlive()) continue;
            auto* b = dynamic_cast<Behaviour*>(comp.get());
            if (!b) continue;
            bool hears = trigger ? dynamic_cast<TriggerListener*>(b) != nullptr
                                 : dynamic_cast<CollisionListener*>(b) != nullptr;
            if (hears) listeners.emplace_back(b);
        }
    };
    gather(receiver.sceneObject());
    // A collider on the body's own object is left out here, or its listeners would be called
    // twice.
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->sceneObject() != &receiver.sceneObject())
        gather(rb->sceneObject());
    if (listeners.empty()) return;
    Ref<Collider> otherRef(other);
    Collision collision;
    if (!trigger) {
        collision.collider = otherRef;
        collision.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
        collision.contacts = contacts;
        if (flipNormals)
            for (ContactPoint& cp : collision.contacts)
                cp.normal = -cp.normal;
        collision.relativeVelocity = relativeVelocity;
    }
    for (auto& ref : listeners) {
        Behaviour* b = ref.Get();
        // An earlier callback may have destroyed or disabled this listener.
        if (!b || !b->isActiveAndEnabled()) continue;
        if (!otherRef) return;
        if (trigger) {
            auto* l = dynamic_cast<TriggerListener*>(b);
            if (type == ContactEventType::Enter) l->OnTriggerEnter(other);
            if (type == ContactEventType::Stay) l->OnTriggerStay(other);
            if (type == ContactEventType::Exit) l->OnTriggerExit(other);
        } else {
            auto* l = dynamic_cast<CollisionListener*>(b);
            if (type == ContactEventType::Enter) l->OnCollisionEnter(collision);
            if (type == ContactEventType::Stay) l->OnCollisionStay(collision);
            if (type == ContactEventType::Exit) l->OnCollisionExit(collision);
        }
    }
}

} // namespace

std::vector<ContactEvent> ContactEvents::Collect(btCollisionDispatcher& dispatcher,
                                                 const BulletWorld& world) {
    std::vector<Touch> touches;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even with no contact points.
        if (np == 0) continue;
        const Entry* e0 = EntryOf(m->getBody0());
        const Entry* e1 = EntryOf(m->getBody1());
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderSlot* s0 = SlotOf(*e0, pt.m_index0);
            ColliderSlot* s1 = SlotOf(*e1, pt.m_index1);
            if (!s0 || !s1) continue;
            bool trigger = s0->trigger || s1->trigger;
            // Bullet also reports points slightly apart, with a positive distance. A trigger needs
            // real overlap; solid pairs keep such points.
            if (trigger && pt.getDistance() > 0) continue;
            if (!world.PairAllowed(*s0, *s1)) continue;
            // The normal on body 1 points from 1 towards 0.
            ContactPoint cp{V((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                            V(pt.m_normalWorldOnB), pt.getDistance()};
            // The lower order always comes first, so a pair has the same key whichever way Bullet
            // lists it. The normal turns with the swap and keeps pointing towards a.
            if (s0->order > s1->order) {
                std::swap(s0, s1);
                cp.normal = -cp.normal;
            }
            touches.push_back({PairKey{s0->order, s1->order, trigger}, s0, s1, {cp}});
        }
    }
    // Puts points of one pair side by side, in the key order of active_, which the merge below
    // relies on.
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y) { return x.key < y.key; });

    std::map<PairKey, ActivePair> next;
    std::vector<ContactEvent> events;
    auto old = active_.begin();
    auto flushOldBefore = [&](const PairKey* key) {
        while (old != active_.end() && (!key || old->first < *key)) {
            events.push_back({ContactEventType::Exit, old->first, old->second.a, old->second.b, {}, {}});
            ++old;
        }
    };
    // Walks both sorted lists together. With K1 and K3 active and K1 and K2 touching, K1 stays, K2
    // enters, and K3 exits in the last flush.
    for (size_t i = 0; i < touches.size();) {
        size_t j = i + 1;
        while (j < touches.size() && touches[j].key == touches[i].key)
            ++j;
        Touch& t = touches[i];
        for (size_t k = i + 1; k < j; ++k)
            t.contacts.push_back(touches[k].contacts[0]);
        flushOldBefore(&t.key);
        bool stays = old != active_.end() && old->first == t.key;
        // Without this step the next flush would report the pair as ended too.
        if (stays) ++old;
        ActivePair pair{Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider)};
        next.emplace(t.key, pair);
        // The velocity is that of b as seen from a: with a moving at 3 along x and b still, it is
        // -3.
        events.push_back({stays ? ContactEventType::Stay : ContactEventType::Enter, t.key, pair.a, pair.b,
                          std::move(t.contacts), PreStepVelocity(*t.b) - PreStepVelocity(*t.a)});
        i = j;
    }
    flushOldBefore(nullptr);
    active_ = std::move(next);
    return events;
}

// Erasing the pairs here keeps the next Collect from reporting the same exits again. The caller
// has to deliver the returned events.
std::vector<ContactEvent> ContactEvents::EndPairsOf(uint64_t order) {
    std::vector<ContactEvent> exits;
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->first.a == order || it->first.b == order) {
            exits.push_back({ContactEventType::Exit, it->first, it->second.a, it->second.b, {}, {}});
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    return exits;
}

void ContactEvents::Deliver(const ContactEvent& e) const {
    // An exit is exempt from the look-up because its pair has already left active_.
    auto live = [&] { return e.a && e.b && (e.type == ContactEventType::Exit || active_.count(e.key) != 0); };
    if (!live()) return;
    SendTo(*e.a, *e.b, e.type, e.key.trigger, e.contacts, e.relativeVelocity, false);
    // Listeners on the first side may have destroyed a collider or ended the pair.
    if (!live()) return;
    // The second side sees the contact mirrored, so both velocity and normals change sign.
    SendTo(*e.b, *e.a, e.type, e.key.trigger, e.contacts, -e.relativeVelocity, true);
}

} // namespace platform::detail

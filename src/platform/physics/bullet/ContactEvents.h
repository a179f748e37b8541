#pragma once
// Trigger and collision callbacks from the pairs that touch after a step.
#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"
#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

class btCollisionDispatcher;

namespace platform::detail {

class BulletWorld;
struct ColliderSlot;

struct PairKey {
    uint64_t a = 0, b = 0; // creation orders, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

// Two colliders found touching in a step, a made before b, with one point of a solid contact when a
// collision listener hears the pair.
struct Touch {
    PairKey key;
    ColliderSlot* a;
    ColliderSlot* b;
    ContactPoint point; // as seen by a
    bool heard = false; // point is kept
};

enum class ContactEventType { Enter, Stay, Exit };

struct ContactEvent {
    static ContactEvent Exit(const PairKey& key, Ref<Collider> a, Ref<Collider> b) {
        ContactEvent e;
        e.type = ContactEventType::Exit;
        e.key = key;
        e.a = std::move(a);
        e.b = std::move(b);
        return e;
    }

    ContactEventType type = ContactEventType::Enter;
    PairKey key;
    Ref<Collider> a, b;        // an exit's own; enter and stay read the pair's
    uint32_t pair = 0;         // enter and stay: the pair's place among the touching ones
    uint32_t firstContact = 0; // the step's contact points, as seen by a
    uint32_t contactCount = 0; //
    Vector3 relativeVelocity;  // b's minus a's
};

// The pairs touching since the last step, and the events that tell their listeners about changes.
class ContactEvents {
public:
    // The events of the step just taken, in pair order: enter and stay for pairs touching now, exit for
    // pairs that no longer do. touches holds the trigger pairs, found apart; the solid contacts of the
    // dispatcher's manifolds join them. The list lasts until the next step.
    const std::vector<ContactEvent>& Collect(btCollisionDispatcher& dispatcher, const BulletWorld& world,
                                             std::vector<Touch>& touches);
    // Ends every pair the collider is in and returns their exits, in pair order.
    std::vector<ContactEvent> EndPairsOf(ColliderSlot& s);
    // Calls the listeners of both colliders, unless the event has gone stale (a collider gone, or the pair
    // ended by an earlier listener).
    void Deliver(const ContactEvent& e);
    // After each step's delivery: the step's lists (and the caller's touches) keep room for the busiest
    // step so far, and let it go once the steps have long needed far less, as the solver does its pools.
    void AfterStep(std::vector<Touch>& touches);

private:
    struct ActivePair {
        PairKey key;
        Ref<Collider> a, b;
        ColliderSlot* slotA = nullptr; // valid while the pair has not ended
        ColliderSlot* slotB = nullptr;
        bool ended = false; // by EndPairsOf, since the last step
    };
    void Index(); // tells each slot where its pairs are
    // The event's colliders, or null for a stale event.
    std::pair<Collider*, Collider*> Live(const ContactEvent& e) const;

    std::vector<ActivePair> active_, next_; // by key
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> points_; // the contacts of this step's events
    // The most each list held in the steps since the last check, and the steps since then.
    size_t recentTouches_ = 0, recentPairs_ = 0, recentEvents_ = 0, recentPoints_ = 0;
    int steps_ = 0;
};

} // namespace platform::detail

#pragma once
// Trigger and collision callbacks from the pairs that touch after a step.
#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"
#include <compare>
#include <cstdint>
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

// Two colliders found touching in a step, a made before b.
struct Touch {
    PairKey key;
    ColliderSlot* a;
    ColliderSlot* b;
    std::vector<ContactPoint> contacts; // as seen by a; none for triggers
};

enum class ContactEventType { Enter, Stay, Exit };

struct ContactEvent {
    ContactEventType type;
    PairKey key;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts; // as seen by a
    Vector3 relativeVelocity;           // b's minus a's
    uint32_t pair = 0;                  // enter and stay: the pair's place among the touching ones
};

// The pairs touching since the last step, and the events that tell their listeners about changes.
class ContactEvents {
public:
    // The events of the step just taken, in pair order: enter and stay for pairs touching now, exit for
    // pairs that no longer do. touches holds the trigger pairs, found apart; the solid contacts of the
    // dispatcher's manifolds join them. The list lasts until the next step.
    std::vector<ContactEvent>& Collect(btCollisionDispatcher& dispatcher, const BulletWorld& world,
                                       std::vector<Touch>& touches);
    // Ends every pair the collider is in and returns their exits, in pair order.
    std::vector<ContactEvent> EndPairsOf(ColliderSlot& s);
    // Calls the listeners of both colliders, unless the event has gone stale (a collider gone, or the pair
    // ended by an earlier listener).
    void Deliver(const ContactEvent& e);

private:
    struct ActivePair {
        PairKey key;
        Ref<Collider> a, b;
        ColliderSlot* slotA = nullptr; // valid while the pair has not ended
        ColliderSlot* slotB = nullptr;
        bool ended = false; // by EndPairsOf, since the last step
    };
    void Index(); // tells each slot where its pairs are
    bool Live(const ContactEvent& e) const;

    std::vector<ActivePair> active_, next_; // by key
    std::vector<ContactEvent> events_;
};

} // namespace platform::detail

#pragma once
// Trigger and collision callbacks from the pairs that touch after a step.
#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

class btCollisionDispatcher;

namespace platform::detail {

class BulletWorld;

struct PairKey {
    uint64_t a = 0, b = 0; // creation orders, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

enum class ContactEventType { Enter, Stay, Exit };

struct ContactEvent {
    ContactEventType type;
    PairKey key;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts; // as seen by a
    Vector3 relativeVelocity;           // b's minus a's
};

// The pairs touching since the last step, and the events that tell their listeners about changes.
class ContactEvents {
public:
    // The events of the step just taken, in pair order: enter and stay for pairs touching now, exit for
    // pairs that no longer do.
    std::vector<ContactEvent> Collect(btCollisionDispatcher& dispatcher, const BulletWorld& world);
    // Ends every pair the collider is in and returns their exits.
    std::vector<ContactEvent> EndPairsOf(uint64_t order);
    void Clear() { active_.clear(); }
    // Calls the listeners of both colliders, unless the event has gone stale (a collider gone, or the pair
    // ended by an earlier listener).
    void Deliver(const ContactEvent& e) const;

private:
    struct ActivePair {
        Ref<Collider> a, b;
    };
    std::map<PairKey, ActivePair> active_;
};

} // namespace platform::detail

#pragma once
// Which colliders touch a trigger, found with the engine's own exact tests instead of Bullet's general
// narrow phase: the trigger volumes, and the static solids that a trigger on a body can touch, each sit in
// a small tree of their own, and at every step the colliders of bodies look themselves up there.
#include "platform/physics/bullet/ContactEvents.h"
#include "platform/physics/bullet/Records.h"
#include "platform/physics/bullet/SlotList.h"
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <memory>
#include <vector>

namespace platform::detail {

class BulletWorld;

class TriggerPairs {
public:
    TriggerPairs() = default;
    TriggerPairs(const TriggerPairs&) = delete;
    TriggerPairs& operator=(const TriggerPairs&) = delete;

    // A trigger, or a static solid, joins, moved or changed shape (its record is current), or leaves.
    void Insert(ColliderSlot& s);
    void Move(ColliderSlot& s);
    void Remove(ColliderSlot& s);

    // Appends every allowed trigger pair whose shapes touch in the records as they are now, once each.
    void Find(const SlotList<ColliderSlot>& slots, const BulletWorld& world, std::vector<Touch>& out);

private:
    btDbvt triggers_, statics_;
};

} // namespace platform::detail

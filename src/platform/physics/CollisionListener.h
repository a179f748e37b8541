#pragma once
#include "platform/physics/Collision.h"

namespace platform {

// Mix into a Behaviour to hear solid contacts of the colliders on its object, or of the colliders that
// belong to the rigid body on its object. Needs a dynamic (not kinematic) body on one side; the rules of
// TriggerListener for leaving and for disabled behaviours hold here too.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace platform

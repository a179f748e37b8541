#pragma once
#include "platform/routine/Routine.h"

namespace platform {
class Component;
class Rigidbody;
} // namespace platform

namespace Keldo::Helpers {

// Rigid body conveniences.
struct PhysicsBodyExtensions {
    // After delay seconds of real time (time scale and pause do not matter) sets c's kinematic flag, unless
    // c is gone by then. The wait is a routine of owner: it is dropped if owner stops its routines, is
    // deactivated or destroyed first, and never starts on an inactive owner.
    static platform::RoutineHandle SetKinematic(platform::Rigidbody& c, bool value,
                                                platform::Component& owner, float delay);
};

} // namespace Keldo::Helpers

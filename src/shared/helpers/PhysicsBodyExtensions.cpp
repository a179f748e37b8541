/*
 * Switches a rigid body's kinematic flag after a real-time wait that runs as a routine of owner.
 */
#include "shared/helpers/PhysicsBodyExtensions.h"
#include "platform/physics/Rigidbody.h"

namespace Keldo::Helpers {

platform::RoutineHandle PhysicsBodyExtensions::SetKinematic(platform::Rigidbody& c, bool value,
                                                            platform::Component& owner, float delay) {
    // The body may be destroyed during the wait; the callback then finds null.
    platform::Ref<platform::Rigidbody> target(c);
    return owner.CallDelayed(
        [target, value] {
            if (platform::Rigidbody* body = target.Get()) body->SetIsKinematic(value);
        },
        delay, /*realtime*/ true);
}

} // namespace Keldo::Helpers

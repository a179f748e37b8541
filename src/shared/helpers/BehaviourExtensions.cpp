/*
 * Sets a component's enabled flag after a real-time wait that runs as a routine of owner.
 */
#include "shared/helpers/BehaviourExtensions.h"
#include "platform/scene/Component.h"

namespace Keldo::Helpers {

platform::RoutineHandle BehaviourExtensions::SetEnabledDelayed(platform::Component& c, bool value,
                                                               platform::Component& owner, float delay) {
    // Held as a Ref because c may be destroyed during the wait.
    platform::Ref<platform::Component> target(c);
    return owner.CallDelayed(
        [target, value] {
            if (platform::Component* t = target.Get()) t->SetEnabled(value);
        },
        delay, /*realtime*/ true);
}

} // namespace Keldo::Helpers

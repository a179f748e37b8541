/*
 * Switches scene objects on or off, at once or after a real-time wait, skipping one that is gone.
 */
#include "shared/helpers/SceneObjectExtensions.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace Keldo::Helpers {

platform::RoutineHandle SceneObjectExtensions::SetActive(platform::SceneObject& c, bool value,
                                                         platform::Component& owner, float delay) {
    // The delayed call captures this Ref rather than c, which may be destroyed before the wait
    // ends.
    platform::Ref<platform::SceneObject> target(c);
    return owner.CallDelayed(
        [target, value] {
            if (platform::SceneObject* t = target.Get()) t->SetActive(value);
        },
        delay, /*realtime*/ true);
}

void Show(const platform::Ref<platform::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace Keldo::Helpers

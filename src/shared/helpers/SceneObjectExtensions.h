#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace platform {
class Component;
class SceneObject;
} // namespace platform

namespace Keldo::Helpers {

// Scene-object conveniences.
struct SceneObjectExtensions {
    // After delay seconds of real time sets c's active flag, unless c is gone by then. The wait is a
    // routine of owner, with the same rules as BehaviourExtensions::SetEnabledDelayed.
    static platform::RoutineHandle SetActive(platform::SceneObject& c, bool value, platform::Component& owner,
                                             float delay);
};

// Shows or hides o (its active flag) when o is present; an absent object is left alone.
void Show(const platform::Ref<platform::SceneObject>& o, bool on);

} // namespace Keldo::Helpers

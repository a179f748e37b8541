#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

// The hold-to-pick slider over a trench or the enemy tower: while the player holds the object its canvas
// shows and the slider fills in half a second of game time, then hides; letting go hides it at once. The
// owner keeps the routine in its own slot, so starting again restarts the fill.
namespace HoldSlider {

platform::Routine Fill(platform::Ref<platform::SceneObject> canvas, platform::Ref<platform::Slider> slider);
void Start(platform::Component& owner, platform::RoutineHandle& slot, platform::Routine fill);
void Release(platform::Component& owner, platform::RoutineHandle& slot,
             const platform::Ref<platform::SceneObject>& canvas);

} // namespace HoldSlider

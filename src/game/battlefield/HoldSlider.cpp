/*
 * Runs the fill as a routine held in the caller's slot; Start and Release both stop that slot
 * first, so two fills never drive one slider from it.
 */
#include "game/battlefield/HoldSlider.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"

namespace HoldSlider {

platform::Routine Fill(platform::Ref<platform::SceneObject> canvas, platform::Ref<platform::Slider> slider) {
    if (canvas) canvas->SetActive(true);
    float value = 0;
    while (true) {
        // Two per second: frames of 0.125 s add 0.25 each, so the fourth step reaches 1 and ends
        // the fill.
        value += 2 * platform::Clock::Current().deltaTime();
        co_await platform::WaitForNextFrame{};
        if (slider) slider->SetValue(value);
        if (value >= 1) {
            if (canvas) canvas->SetActive(false);
            co_return;
        }
    }
}

void Start(platform::Component& owner, platform::RoutineHandle& slot, platform::Routine fill) {
    owner.StopRoutine(slot);
    slot = owner.StartRoutine(std::move(fill));
}

void Release(platform::Component& owner, platform::RoutineHandle& slot,
             const platform::Ref<platform::SceneObject>& canvas) {
    owner.StopRoutine(slot);
    // A stopped routine never reaches its own hiding step, so the canvas is hidden here.
    if (canvas) canvas->SetActive(false);
}

} // namespace HoldSlider

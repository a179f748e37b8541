#include "game/battlefield/TargetPicker.h"
#include "game/battlefield/TrenchManager.h"
#include "platform/core/Vector2.h"

namespace {
// A press that ended near where it began; a slide off the object does not count.
bool IsTap(const platform::WorldPointerEvent& e) {
    return platform::Vector2::Distance(e.position, e.pressPosition) < 40;
}
} // namespace

void TargetPicker::OnPointerRelease(const platform::WorldPointerEvent& e) {
    if (!IsTap(e)) return;
    if (manager && pick) manager->ChooseTrench(pick->transform().position());
}

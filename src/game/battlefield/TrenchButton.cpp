#include "game/battlefield/TrenchButton.h"
#include "game/battlefield/TrenchesControl.h"
#include "platform/core/Vector2.h"

namespace {
// A press that ended near where it began; a slide off the object does not count.
bool IsTap(const platform::WorldPointerEvent& e) {
    return platform::Vector2::Distance(e.position, e.pressPosition) < 40;
}
} // namespace

void TrenchButton::OnPointerRelease(const platform::WorldPointerEvent& e) {
    if (!IsTap(e)) return;
    if (!trench) return;
    switch (order) {
    case Order::Up:
        trench->UpButtonEvent();
        break;
    case Order::Down:
        trench->DownButtonEvent();
        break;
    case Order::Pass:
        trench->PassButtonEvent();
        break;
    }
}

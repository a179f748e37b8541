/*
 * Keeps the graphic's enabled flag in step with the on state, applied once at start and again on
 * each real change.
 */
#include "platform/ui/Toggle.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::Start() {
    Selectable::Start();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

} // namespace platform

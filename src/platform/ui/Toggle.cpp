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

bool Toggle::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Toggle::OnPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
    switch (type) {
    case PointerEventType::PointerDown:
        if (!IsInteractable()) return;
        pressed_ = true;
        break;
    case PointerEventType::PointerUp:
        pressed_ = false;
        break;
    case PointerEventType::PointerClick:
        if (IsInteractable()) SetIsOn(!isOn_);
        return;
    default:
        return;
    }
    RefreshLook();
}

} // namespace platform

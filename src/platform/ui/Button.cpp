/*
 * Holds a pressed state between pointer down and up and runs onClick on a click, refreshing the
 * look after a down or up it has acted on.
 */
#include "platform/ui/Button.h"

namespace platform {

bool Button::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Button::OnPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
    switch (type) {
    case PointerEventType::PointerDown:
        if (!IsInteractable()) return;
        pressed_ = true;
        break;
    case PointerEventType::PointerUp:
        // Cleared without asking IsInteractable, so a button disabled during a press doesn't stay
        // pressed.
        pressed_ = false;
        break;
    case PointerEventType::PointerClick:
        if (IsInteractable()) onClick.Invoke();
        return;
    default:
        return;
    }
    RefreshLook();
}

} // namespace platform

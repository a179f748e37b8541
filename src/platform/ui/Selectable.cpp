/*
 * Keeps a control's pressed and interactable state and turns it into a tint on its target graphic.
 * Awake registers the control with the UiSystem; pointer events and state changes then update the
 * flags and call RefreshLook, which derives the tint afresh. Derived controls act through Clicked
 * or override the pointer handling.
 */
#include "platform/ui/Selectable.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Selectable::Awake() {
    RectLayout::GetOrAdd(sceneObject());
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    scene().GetSystem<UiSystem>().AddSelectable(*this);
}

void Selectable::Start() {
    // The graphic may have been added after this component.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    RefreshLook();
}

void Selectable::OnEnable() {
    RefreshLook();
}

void Selectable::OnDisable() {
    // Otherwise the control would still look pressed when enabled again.
    pressed_ = false;
    RefreshLook();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    RefreshLook();
}

// Walks from this object to the root, and one enabled group that forbids interaction is enough to
// refuse. Objects without a RectLayout are skipped.
bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        RectLayout* l = RectLayout::Find(t->sceneObject());
        if (!l) continue;
        CanvasGroup* g = l->canvasGroup();
        if (g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

Color Selectable::CurrentTint() const {
    // Disabled wins over pressed, since a group above can forbid interaction in mid-press.
    Color c =
        !IsInteractable() ? colors.disabledColor : (pressed_ ? colors.pressedColor : colors.normalColor);
    return c * colors.colorMultiplier;
}

void Selectable::RefreshLook() {
    if (Graphic* g = targetGraphic.Get()) g->tint_ = CurrentTint();
}

bool Selectable::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Selectable::OnPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
    switch (type) {
    case PointerEventType::PointerDown:
        if (!IsInteractable()) return;
        pressed_ = true;
        break;
    case PointerEventType::PointerUp:
        // Not conditional on being interactable, so a control disabled while held still gets
        // released.
        pressed_ = false;
        break;
    case PointerEventType::PointerClick:
        if (IsInteractable()) Clicked();
        return;
    default:
        return;
    }
    RefreshLook();
}

} // namespace platform

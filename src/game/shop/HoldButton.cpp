/*
 * Turns pointer presses into repeated onClick calls and keeps the sprite in step. Start hooks
 * press and release on the object's event trigger. A press starts one repeat routine and a release
 * stops it; both go through buttonValues, whose interactable flag the repeat loop also reads.
 */
#include "game/shop/HoldButton.h"
#include "platform/input/Input.h"
#include "platform/ui/EventTrigger.h"

using namespace platform;

void HoldButton::ButtonValues::Down() {
    isPressed = true;
    if (image) image->sprite = pressedImage;
}

void HoldButton::ButtonValues::Up() {
    isPressed = false;
    if (image) image->sprite = interactable ? normalImage : disabledImage;
}

void HoldButton::ButtonValues::SetInteractable(bool value) {
    interactable = value;
    if (!image) return;
    image->raycastTarget = value;
    // Disabled wins over pressed, so a button switched off while held loses its pressed look at
    // once.
    image->sprite = !value ? disabledImage : isPressed ? pressedImage : normalImage;
}

void HoldButton::Start() {
    EventTrigger* trigger = sceneObject().GetComponent<EventTrigger>();
    if (!trigger) trigger = &sceneObject().AddComponent<EventTrigger>();
    Ref<HoldButton> self(this);
    trigger->AddListener(PointerEventType::PointerDown, [self](const PointerEventData&) {
        if (self) self->OnHoldBegin();
    });
    trigger->AddListener(PointerEventType::PointerUp, [self](const PointerEventData&) {
        if (self) self->OnHoldEnd();
    });
}

void HoldButton::OnHoldBegin() {
    if (!buttonValues.interactable) return;
    // Ends a repeat still running from an earlier press, so two never fire side by side.
    StopRoutine(holdRoutine);
    holdStarted_ = true;
    holdRoutine = StartRoutine(HoldEnum());
    buttonValues.Down();
}

void HoldButton::OnHoldEnd() {
    if (!holdStarted_) return;
    StopRoutine(holdRoutine);
    buttonValues.Up();
}

void HoldButton::OnClick() {
    onClick.Invoke();
}

Routine HoldButton::HoldEnum() {
    onClick.Invoke();
    co_await WaitForSeconds{kFirstRepeat};
    // Held for 0.4 s, the button fires at about 0, 0.25 and 0.35 s.
    while (Input::Current().GetMouseButton(0) && buttonValues.interactable) {
        onClick.Invoke();
        co_await WaitForSeconds{kRepeat};
    }
}

#pragma once
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Forward.h"
#include "platform/ui/UiPointerHandler.h"

namespace platform {

// The colours a selectable lays over its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
};

// Base of the controls the player presses. One that is not interactable (itself, or through a canvas
// group above it) ignores presses and shows its disabled colour.
class Selectable : public Component, public UiPointerHandler {
public:
    Ref<Graphic> targetGraphic; // the graphic on the same object unless set
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled, on an active object and under no canvas group that forbids it.
    bool IsInteractable() const;
    // Held down by the pointer right now.
    bool isPressed() const { return pressed_; }
    // The colour the target graphic shows now.
    Color CurrentTint() const;
    // Puts the state colour on the target graphic (the layout pass does this every frame).
    void RefreshLook();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Press, release and click: the pressed look while held, Clicked() on a click while interactable.
    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

protected:
    virtual void Clicked() {}
    bool pressed_ = false;

private:
    bool interactable_ = true;
};

} // namespace platform

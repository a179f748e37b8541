#pragma once
#include "platform/core/ActionList.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"

// A button that fires once when pressed and keeps firing while held: again after 0.25 s, then every 0.1 s.
// It sits on an image with an event trigger and shows one of three looks.
class HoldButton : public platform::Behaviour {
public:
    // The looks and the state of the button.
    struct ButtonValues {
        platform::Ref<platform::Image> image;
        platform::Sprite normalImage;
        platform::Sprite pressedImage;
        platform::Sprite disabledImage;
        bool interactable = true;
        bool isPressed = false;

        void Down();
        void Up();
        // The image takes pointer events exactly when usable.
        void SetInteractable(bool value);
    };

    static constexpr float kFirstRepeat = 0.25f;
    static constexpr float kRepeat = 0.1f;

    ButtonValues buttonValues;
    platform::ActionList<> onClick;

    bool interactable() const { return buttonValues.interactable; }
    void SetInteractable(bool value) { buttonValues.SetInteractable(value); }

    void Start() override;
    void OnHoldBegin();
    void OnHoldEnd();
    void OnClick();

private:
    platform::Routine HoldEnum();

    platform::RoutineHandle holdRoutine;
    bool holdStarted_ = false;
};

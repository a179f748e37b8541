#pragma once
#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

namespace platform {

// An on/off control: a click flips it; its graphic (a check mark) is shown while it is on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    ActionList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Listeners run only when the state changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void Start() override;

protected:
    void Clicked() override { SetIsOn(!isOn_); }

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
};

} // namespace platform

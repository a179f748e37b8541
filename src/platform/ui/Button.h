#pragma once
#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A control that runs onClick when a press on it is released over it.
class Button : public Selectable {
public:
    ActionList<> onClick;

protected:
    void Clicked() override { onClick.Invoke(); }
};

} // namespace platform

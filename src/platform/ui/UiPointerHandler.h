#pragma once
#include "platform/ui/UiTypes.h"

namespace platform {

// Implemented by interface components that take pointer events (buttons, sliders, scroll views, event
// triggers, or the game's own). An event goes to the nearest object, from the element under the pointer
// up through its parents, that has an enabled component handling it; every such component on that object
// gets it.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
    // Whether a drag this component takes waits until the pointer has moved past the drag threshold.
    virtual bool UsesDragThreshold() const { return true; }
};

} // namespace platform

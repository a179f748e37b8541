#pragma once
#include "platform/picking/WorldPointerEvent.h"

namespace platform {

// Implemented by components on an object with a collider that want presses on it (see WorldPicking).
// OnPointerPress when a press on no interface element hits the object's collider, OnPointerDrag every
// later frame while the button is held (moved or not), OnPointerRelease when it goes up, wherever the
// pointer is then. A press that lands on the interface never reaches the world.
class WorldPointerHandler {
public:
    virtual ~WorldPointerHandler() = default;
    virtual void OnPointerPress(const WorldPointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const WorldPointerEvent& /*e*/) {}
    virtual void OnPointerRelease(const WorldPointerEvent& /*e*/) {}
};

} // namespace platform

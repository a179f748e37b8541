#pragma once

namespace platform {

// Implemented by components on an object with a collider that want presses on it. A press on no
// interface element casts a ray from the main camera; the components of the collider's object get
// OnPointerPress, OnPointerDrag every later frame while the button is held, and OnPointerRelease when it
// goes up, wherever the pointer is then.
class WorldPointerHandler {
public:
    virtual ~WorldPointerHandler() = default;
    virtual void OnPointerPress() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerRelease() {}
};

} // namespace platform

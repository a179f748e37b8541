/*
 * Turns a frame's list of events into state that can be polled until the next BeginFrame. Mouse
 * buttons are mapped to key codes, so buttons and keys share the same held, down and up arrays.
 * BeginFrame must run once per frame before the queries, which only read what it left.
 */
#include "platform/input/Input.h"
#include "platform/core/Services.h"

namespace platform {

namespace {
size_t Index(KeyCode k) {
    return static_cast<size_t>(k);
}
KeyCode MouseKey(int button) {
    // Any button other than 0 and 1 counts as Mouse2.
    return button == 0 ? KeyCode::Mouse0 : (button == 1 ? KeyCode::Mouse1 : KeyCode::Mouse2);
}
} // namespace

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    // Only the per-frame state is reset; held_ carries over, since a key stays held until its up
    // event.
    down_.fill(false);
    up_.fill(false);
    focusLost_ = focusGained_ = false;
    // Must be copied before the events move pointer_, or GetAxis would lose the frame's movement.
    lastPointer_ = pointer_;
    scroll_ = {};
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerMove:
            pointer_ = {e.x, e.y};
            break;
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::KeyDown: {
            if (e.type == InputEvent::Type::PointerDown) pointer_ = {e.x, e.y};
            KeyCode k = e.type == InputEvent::Type::PointerDown ? MouseKey(e.button) : e.key;
            // A repeated down event for a key already held does not count as a new press.
            if (!held_[Index(k)]) down_[Index(k)] = true;
            held_[Index(k)] = true;
            break;
        }
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::KeyUp: {
            if (e.type == InputEvent::Type::PointerUp) pointer_ = {e.x, e.y};
            KeyCode k = e.type == InputEvent::Type::PointerUp ? MouseKey(e.button) : e.key;
            // A release counts only if the key was held.
            if (held_[Index(k)]) up_[Index(k)] = true;
            held_[Index(k)] = false;
            break;
        }
        case InputEvent::Type::FocusLost:
            focusLost_ = true;
            break;
        case InputEvent::Type::FocusGained:
            focusGained_ = true;
            break;
        case InputEvent::Type::Quit:
            // Not cleared by later frames, so a quit request stays set.
            quit_ = true;
            break;
        case InputEvent::Type::Wheel:
            // Several wheel events in one frame add up.
            scroll_ = scroll_ + Vector2{e.x, e.y};
            break;
        case InputEvent::Type::Resize:
            break;
        }
    }
}

bool Input::GetMouseButtonDown(int b) const {
    return down_[Index(MouseKey(b))];
}
bool Input::GetMouseButton(int b) const {
    return held_[Index(MouseKey(b))];
}
bool Input::GetMouseButtonUp(int b) const {
    return up_[Index(MouseKey(b))];
}
bool Input::GetKeyDown(KeyCode k) const {
    return down_[Index(k)];
}
bool Input::GetKey(KeyCode k) const {
    return held_[Index(k)];
}
bool Input::GetKeyUp(KeyCode k) const {
    return up_[Index(k)];
}

float Input::GetAxis(std::string_view axis) const {
    // A move of 30 pixels to the right reads as 3.
    if (axis == "Mouse X") return (pointer_.x - lastPointer_.x) * kAxisSensitivity;
    if (axis == "Mouse Y") return (pointer_.y - lastPointer_.y) * kAxisSensitivity;
    return 0.0f;
}

Input& Input::Current() {
    return Services::Get(&Services::input, "Input::Current()");
}

} // namespace platform

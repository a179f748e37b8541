#pragma once
#include "platform/input/KeyCode.h"
#include <cstdint>

namespace platform {

// One input event. Every source (device, script, replay) produces these into the one event queue.
// Pointer positions are screen pixels, origin at the bottom left, y up.
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown, // button pressed at (x, y)
        PointerUp,   // button released at (x, y)
        PointerMove, // pointer moved to (x, y)
        KeyDown,
        KeyUp,
        FocusLost,   // the application pauses
        FocusGained, // the application resumes
        Resize,      // screen is now x by y pixels
        Quit,
        Wheel, // the mouse wheel or a touchpad scrolled by (x, y) notches; y > 0 is away from the user
    };
    Type type = Type::PointerMove;
    int button = 0; // 0 primary, 1 secondary, 2 middle
    KeyCode key = KeyCode::None;
    float x = 0, y = 0;

    bool operator==(const InputEvent&) const = default;
};

} // namespace platform

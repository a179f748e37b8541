#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputEvent.h"
#include <array>
#include <string_view>
#include <vector>

namespace platform {

// What the game sees of input during one frame. "Went down", "is held" and "went up" hold for the whole
// frame; a press and release within one frame reads as down and up but not held.
class Input {
public:
    // Applies the events of a new frame (from the one event queue).
    void BeginFrame(const std::vector<InputEvent>& events);

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Screen pixels, origin at the bottom left.
    Vector3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
    bool GetKeyDown(KeyCode k) const;
    bool GetKey(KeyCode k) const;
    bool GetKeyUp(KeyCode k) const;
    // "Mouse X" and "Mouse Y": a tenth of the pointer's movement this frame, in pixels.
    float GetAxis(std::string_view axis) const;
    // Wheel and touchpad scrolling this frame, in notches (y > 0: away from the user).
    Vector2 mouseScrollDelta() const { return scroll_; }

    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool v) { cursorVisible_ = v; }
    // Focus changes this frame (the application's pause and resume).
    bool focusLostThisFrame() const { return focusLost_; }
    bool focusGainedThisFrame() const { return focusGained_; }
    bool quitRequested() const { return quit_; }

    // The input of the running engine (see Services).
    static Input& Current();

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    struct Point {
        float x = 0, y = 0;
    } pointer_, lastPointer_;
    static constexpr float kAxisSensitivity = 0.1f;
    Vector2 scroll_;
    bool cursorVisible_ = true, focusLost_ = false, focusGained_ = false;
    bool quit_ = false;
};

} // namespace platform

#pragma once
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/sdl/FrameTimer.h"
#include "platform/input/InputEvent.h"
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SdlWindowOptions {
    std::string title;             // the program names its window
    int width = 540, height = 960; // pixels of the drawing area
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // No visible window: frames go to an offscreen framebuffer of width x height (screenshots, tests,
    // benchmarks). Works on a virtual X display.
    bool offscreen = false;
};

// The game's window with an OpenGL 3.3 core context; turns the system's events into input events.
class SdlWindow {
public:
    // Opens the window and makes its context current; null with the reason in `error` (also logged).
    static std::unique_ptr<SdlWindow> Create(const SdlWindowOptions& options, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Events since the last call: pointer (mouse or first finger) in framebuffer pixels with the origin at
    // the bottom left, the wheel, keys, focus, resize and quit.
    std::vector<InputEvent> PollEvents();

    // Makes the context current and binds the framebuffer frames are drawn into.
    void MakeCurrent();
    // Shows the frame (offscreen: finishes it) and measures the real frame time.
    void SwapBuffers();
    // The current frame as drawn so far; call before SwapBuffers.
    Screenshot ReadPixels() const;
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    int width() const; // framebuffer pixels
    int height() const;
    const FrameTimer& frameTimer() const;

    void SetCursorVisible(bool visible);
    bool cursorVisible() const;
    // Resizes the window (offscreen: the framebuffer).
    void SetSize(int width, int height);

private:
    SdlWindow();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform

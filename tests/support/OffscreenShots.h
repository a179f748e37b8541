#pragma once
// Screenshot tests of whole scenes: an engine drawn in an offscreen window, and the share of a picture's
// pixels that pass a colour test in a box.
#include "platform/backend/window/WindowBackend.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Skips the calling test when there is no display to open a window on.
#define TF_SKIP_WITHOUT_DISPLAY()                                                                            \
    do {                                                                                                     \
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test script runs this under Xvfb)";    \
    } while (0)

namespace shots {

// Gives the engine an offscreen window of this size with fixed frame times and no sound, and returns it
// (the engine owns it); none, and a failure naming why, when it cannot be made.
inline platform::WindowBackend* AttachOffscreenWindow(platform::Engine& engine, int width, int height) {
    platform::WindowBackend::Options o;
    o.window.width = width;
    o.window.height = height;
    o.window.offscreen = true;
    o.fixedFrameTime = true;
    o.sound = false;
    std::string error;
    auto backend = platform::WindowBackend::Create(o, &error);
    if (!backend) {
        ADD_FAILURE() << "no window: " << error;
        return nullptr;
    }
    platform::WindowBackend* window = backend.get();
    engine.SetBackend(std::move(backend));
    return window;
}

// Runs one frame and returns its picture; kept as $TF_SCREENSHOT_DIR/<name>.png when that is set.
inline platform::Screenshot CaptureFrame(platform::Engine& engine, platform::WindowBackend& window,
                                         const std::string& name) {
    window.CaptureNextFrame();
    engine.Frame();
    platform::Screenshot shot = window.capture();
    if (const char* dir = std::getenv("TF_SCREENSHOT_DIR"))
        shot.SavePng(std::string(dir) + "/" + name + ".png");
    return shot;
}

// "WxH", for picture names.
inline std::string SizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A box of a picture in pixels, rows counted from the top; x1 and y1 are one past its last column and row.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Inside(int w, int h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h && x1 > x0 && y1 > y0; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The box between fractions of the picture's width and height, from the top left.
inline Box FractionBox(const platform::Screenshot& s, float x0, float y0, float x1, float y1) {
    auto at = [](float f, int size) { return static_cast<int>(f * static_cast<float>(size)); };
    return {at(x0, s.width), at(y0, s.height), at(x1, s.width), at(y1, s.height)};
}

// The pixels within rx columns and ry rows of a screen point (pixels from the bottom left).
inline Box Around(const platform::Screenshot& s, platform::Vector3 screen, int rx, int ry) {
    int cx = static_cast<int>(screen.x), cy = s.height - 1 - static_cast<int>(screen.y);
    return {cx - rx, cy - ry, cx + rx + 1, cy + ry + 1};
}

// The screen rect of an interface element.
inline Box BoxOf(const platform::SceneObject& o, int height) {
    platform::Rect r = o.GetComponent<platform::RectLayout>()->screenRect();
    return {static_cast<int>(r.x), height - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
            height - static_cast<int>(r.y)};
}

// The share of the box's pixels within the picture that pass the test (0 when none is within it).
inline double Share(const platform::Screenshot& s, const Box& b,
                    const std::function<bool(platform::Color)>& test) {
    int hit = 0, all = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, s.height); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, s.width); ++x, ++all)
            if (test(s.PixelAt(x, y))) ++hit;
    return all ? static_cast<double>(hit) / all : 0.0;
}
// The same for the pixels within rx columns and ry rows of a screen point (pixels from the bottom left).
inline double ShareAround(const platform::Screenshot& s, platform::Vector3 screen, int rx, int ry,
                          const std::function<bool(platform::Color)>& test) {
    return Share(s, Around(s, screen, rx, ry), test);
}
// The same for the box between fractions of the picture's width and height.
inline double Share(const platform::Screenshot& s, float x0, float y0, float x1, float y1,
                    const std::function<bool(platform::Color)>& test) {
    return Share(s, FractionBox(s, x0, y0, x1, y1), test);
}

} // namespace shots

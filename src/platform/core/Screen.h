#pragma once

namespace platform {

// The size of the screen (window or headless frame) in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);
    static void SetDpi(float d);
};

} // namespace platform

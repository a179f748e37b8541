#pragma once

namespace platform {

// The size of the running engine's screen (window or headless frame) in pixels (see Services).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

} // namespace platform

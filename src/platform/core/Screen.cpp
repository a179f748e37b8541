#include "platform/core/Screen.h"

namespace platform {

namespace {
int gWidth = 540, gHeight = 960;
float gDpi = 160.0f;
} // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
float Screen::dpi() {
    return gDpi;
}
void Screen::SetSize(int w, int h) {
    if (w > 0 && h > 0) gWidth = w, gHeight = h;
}
void Screen::SetDpi(float d) {
    gDpi = d;
}

} // namespace platform

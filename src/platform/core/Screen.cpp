/*
 * Reads and changes the installed run's screen size, throwing when no screen service is installed.
 */
#include "platform/core/Screen.h"
#include "platform/core/Services.h"

namespace platform {

namespace {
ScreenState& State(const char* who) {
    return Services::Get(&Services::screen, who);
}
} // namespace

int Screen::width() {
    return State("Screen::width()").width;
}
int Screen::height() {
    return State("Screen::height()").height;
}
void Screen::SetSize(int w, int h) {
    ScreenState& s = State("Screen::SetSize()");
    // Unless both sizes are positive, the old pair stays.
    if (w > 0 && h > 0) s.width = w, s.height = h;
}

} // namespace platform

#include "platform/backend/web/WebPage.h"
#include <emscripten.h>
#include <utility>

extern "C" {
int tf_web_in_page();
void tf_web_show_game();
void tf_web_stopped(const char* message);
int tf_web_download(const char* path, const char* name);
}

namespace platform::web {

namespace {
std::function<void()>& Frame() {
    static std::function<void()> frame; // the one main loop of the page
    return frame;
}
void RunFrame() {
    if (Frame()) Frame()();
}
} // namespace

bool InPage() {
    return tf_web_in_page() != 0;
}

void RunFrames(std::function<void()> frame) {
    Frame() = std::move(frame);
    // 0 frames a second: the browser's animation frames. Simulating the endless loop keeps the caller's
    // stack (and what lives on it) for the frames.
    emscripten_set_main_loop(&RunFrame, 0, 1);
    __builtin_unreachable();
}

void StopFrames(const std::string& message) {
    emscripten_cancel_main_loop();
    tf_web_stopped(message.c_str());
}

void ShowGame() {
    tf_web_show_game();
}

bool Download(const std::string& path, const std::string& name) {
    return tf_web_download(path.c_str(), name.c_str()) != 0;
}

} // namespace platform::web

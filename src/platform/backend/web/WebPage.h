#pragma once
#include <functional>
#include <string>

namespace platform::web {

// The browser's page around the web build (functions of web.js); under node there is none.
bool InPage();

// Hands the frames to the browser: from now on `frame` runs once per animation frame of the page, and the
// caller's stack stays as it is (nothing after the call runs). The page's own scheduling paces the frames;
// the loop never sleeps.
[[noreturn]] void RunFrames(std::function<void()> frame);
// Stops the frames (the program quit); the page shows that the game has ended.
void StopFrames(const std::string& message);

// The game has drawn its first frame: the page takes its loading screen down.
void ShowGame();

// Offers a file of the program's file system to the person as a download named `name`.
bool Download(const std::string& path, const std::string& name);

} // namespace platform::web

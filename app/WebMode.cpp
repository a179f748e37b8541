#include "WebMode.h"
#include "platform/backend/web/WebPage.h"
#include "platform/backend/web/WebStorage.h"
#include "platform/backend/window/WindowBackend.h"
#include <cstdio>
#include <emscripten.h>
#include <memory>

namespace {
// The running page's engine and journal, for the page's download of the journal.
platform::Engine* gEngine = nullptr;
std::string gJournal;
} // namespace

// Called by the page's journal button: ends the recording (the journal gets its end line) and offers it.
extern "C" EMSCRIPTEN_KEEPALIVE int tf_web_download_journal() {
    if (!gEngine || gJournal.empty()) return 0;
    gEngine->StopRecording();
    return platform::web::Download(gJournal, "trenchfront-journal.txt") ? 1 : 0;
}

bool InWebPage() {
    return platform::web::InPage();
}

void RunWebPage(platform::Engine& engine, const CommandLine& o, const std::filesystem::path& saves) {
    using namespace platform;
    WindowBackend::Options wo;
    wo.window.title = "Trenchfront";
    // The page's canvas sets the size (its CSS size at the device's pixel ratio); this only starts it.
    wo.window.width = o.windowWidth;
    wo.window.height = o.windowHeight;
    wo.window.resizable = true;
    // The browser paces the frames: nothing waits in the loop.
    wo.window.vsync = true;
    wo.fixedFrameTime = o.benchmark;
    wo.renderScale = o.renderScale;
    std::string error;
    auto backend = WindowBackend::Create(wo, &error);
    if (!backend) {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        web::StopFrames("The game cannot draw in this browser: " + error);
        std::exit(1);
    }
    engine.SetBackend(std::move(backend));
    gEngine = &engine;
    gJournal = o.record;
    auto storage = std::make_shared<web::WebStorage>(saves);
    bool shown = false;
    web::RunFrames([&engine, storage, shown]() mutable {
        engine.Frame();
        storage->AfterFrame();
        if (!shown) {
            web::ShowGame();
            shown = true;
        }
        if (engine.quitRequested()) {
            engine.StopRecording();
            web::StopFrames("The game has ended.");
        }
    });
}

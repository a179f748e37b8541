#include "WebMode.h"
#include "platform/backend/web/WebPage.h"
#include "platform/backend/web/WebStorage.h"
#include "platform/backend/window/WindowBackend.h"
#include <cstdio>
#include <emscripten.h>
#include <exception>
#include <memory>
#include <string>

namespace {
double Now() {
    return emscripten_get_now() / 1000.0;
}

struct Benchmark {
    int frames = 0;
    double work = 0, draw = 0, start = Now();
    void Add(platform::Engine& engine, platform::WindowBackend& window, double seconds) {
        work += seconds;
        draw += window.lastDrawSeconds();
        if (++frames < 600) return;
        double wall = Now() - start;
        const platform::RenderStats& s = window.stats();
        std::printf("web %dx%d: %d frames at frame %lld, %.2f ms per frame (%.1f fps), %.2f ms of work "
                    "(%.2f ms drawing); %d draw calls, %d meshes\n",
                    window.window().width(), window.window().height(), frames,
                    static_cast<long long>(engine.frame()), wall * 1000.0 / frames, frames / wall,
                    work * 1000.0 / frames, draw * 1000.0 / frames, s.drawCalls, s.meshInstances);
        *this = Benchmark();
    }
};

// The running page's engine (for as long as the page runs) and journal, for the page's download of it.
std::unique_ptr<platform::Engine> gEngine;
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

void RunWebPage(std::unique_ptr<platform::Engine> owned, const CommandLine& o,
                const std::filesystem::path& saves) {
    using namespace platform;
    gEngine = std::move(owned);
    Engine& engine = *gEngine;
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
    WindowBackend& window = *backend;
    engine.SetBackend(std::move(backend));
    gJournal = o.record;
    auto storage = std::make_shared<web::WebStorage>(saves);
    bool shown = false;
    // --benchmark: the page's frame figures every 600 frames, in its console.
    auto bench = std::make_shared<Benchmark>();
    web::RunFrames([&engine, &window, storage, shown, benchmark = o.benchmark, bench]() mutable {
        double start = Now();
        try {
            engine.Frame();
        } catch (const std::exception& e) {
            // Natively this would end the program with the message; the page shows it instead.
            std::fprintf(stderr, "trenchfront: %s\n", e.what());
            web::StopFrames(std::string("The game stopped: ") + e.what());
            return;
        }
        storage->AfterFrame();
        if (benchmark) bench->Add(engine, window, Now() - start);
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

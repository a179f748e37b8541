#include "Modes.h"
#include "content/SceneList.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef TF_HAS_WINDOW
#include "WindowMode.h"
#endif

bool WindowAvailable() {
#ifdef TF_HAS_WINDOW
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return false;
#endif
}

namespace {
// A headless run with nothing to stop it plays this long.
constexpr double kDefaultHeadlessSeconds = 30.0;

bool Prepare(platform::Engine& engine, const CommandLine& o) {
    std::string error;
    if (!o.script.empty()) {
        auto script = platform::InputScript::Load(o.script, &error);
        if (!script) {
            std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
            return false;
        }
        engine.SetScript(std::move(*script));
    }
    if (!o.record.empty() && !engine.inputQueue().OpenJournal(o.record, &error)) {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        return false;
    }
    engine.scenes().SetBuildList(content::SceneList());
    return engine.scenes().LoadSceneNow(0);
}

int RunHeadless(const CommandLine& o) {
    platform::Engine engine(platform::Engine::Options{o.seed, true});
    if (!Prepare(engine, o)) return 2;
    auto start = std::chrono::steady_clock::now();
    if (o.frames)
        engine.RunFrames(*o.frames);
    else
        engine.RunSeconds(o.seconds.value_or(kDefaultHeadlessSeconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int64_t frames = engine.frame();
    std::printf("headless: %lld frames, %.2f s of game time in %.3f s (%.1f us per frame), scene '%s'\n",
                static_cast<long long>(frames), static_cast<double>(engine.clock().unscaledTime()), wall,
                frames ? wall * 1e6 / static_cast<double>(frames) : 0.0,
                engine.scenes().hasActiveScene() ? engine.activeScene().name().c_str() : "none");
    return 0;
}
} // namespace

int RunGame(const CommandLine& o) {
    bool window = !o.headless && WindowAvailable();
#ifdef TF_HAS_WINDOW
    if (window || !o.screenshot.empty()) {
        platform::Engine engine(platform::Engine::Options{o.seed, true});
        if (!Prepare(engine, o)) return 2;
        return RunWindow(engine, o, window);
    }
#else
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "trenchfront: --screenshot needs the window backend, which this build lacks\n");
        return 2;
    }
#endif
    (void)window;
    return RunHeadless(o);
}

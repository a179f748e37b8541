#include "Modes.h"
#include "BuildIdentity.h"
#include "content/SceneList.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StateHash.h"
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

bool ShowsWindow(const CommandLine& o) {
    return !o.headless && WindowAvailable();
}

namespace {
// A headless run with nothing to stop it plays this long.
constexpr double kDefaultHeadlessSeconds = 30.0;

// Sets up input (script or journal, recording), the hash samples and the first scene. A replayed journal
// without --frames or --seconds plays the frames it recorded, so `o` may gain a frame limit.
bool Prepare(platform::Engine& engine, CommandLine& o) {
    engine.SetBuildIdentity(BuildIdentity());
    std::string error;
    auto fail = [&] {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        return false;
    };
    if (!o.script.empty()) {
        auto script = platform::InputScript::Load(o.script, &error);
        if (!script) return fail();
        if (const auto& header = script->journal()) {
            if (o.seedGiven && o.seed != header->seed) {
                error = o.script + ": --seed " + std::to_string(o.seed) +
                        " differs from the journal's seed " + std::to_string(header->seed) +
                        " (a journal replays with its own)";
                return fail();
            }
            if (!o.frames && !o.seconds) o.frames = script->recordedFrames();
        }
        if (!engine.SetScript(std::move(*script), &error)) return fail();
    }
    if (!o.record.empty() && !engine.Record(o.record, &error)) return fail();
    if (o.hashEvery > 0)
        engine.AddFrameObserver([every = o.hashEvery](platform::Engine& e) {
            int64_t done = e.frame() + 1;
            if (done % every == 0)
                std::printf("hash %lld %016llx\n", static_cast<long long>(done),
                            static_cast<unsigned long long>(platform::StateHash(e)));
        });
    engine.scenes().SetBuildList(content::SceneList());
    return engine.scenes().LoadSceneNow(0);
}

int RunHeadless(CommandLine o, const platform::Engine::Options& options) {
    platform::Engine engine(options);
    if (!Prepare(engine, o)) return 2;
    auto start = std::chrono::steady_clock::now();
    if (o.frames)
        engine.RunFrames(*o.frames);
    else
        engine.RunSeconds(o.seconds.value_or(kDefaultHeadlessSeconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The run went on unrecorded; the journal it was asked for is not there.
    if (!engine.journalError().empty()) {
        std::fprintf(stderr, "trenchfront: %s\n", engine.journalError().c_str());
        return 1;
    }
    int64_t frames = engine.frame();
    std::printf("headless: %lld frames, %.2f s of game time in %.3f s (%.1f us per frame), scene '%s'\n",
                static_cast<long long>(frames), static_cast<double>(engine.clock().unscaledTime()), wall,
                frames ? wall * 1e6 / static_cast<double>(frames) : 0.0,
                engine.scenes().hasActiveScene() ? engine.activeScene().name().c_str() : "none");
    return 0;
}
} // namespace

int RunGame(const CommandLine& options, platform::PrefsStore& prefs, platform::AnalyticsService* analytics) {
    CommandLine o = options;
    const platform::Engine::Options engineOptions{o.seed, true, &prefs, analytics};
    bool window = ShowsWindow(o);
#ifdef TF_HAS_WINDOW
    if (window || !o.screenshot.empty()) {
        platform::Engine engine(engineOptions);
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
    return RunHeadless(o, engineOptions);
}

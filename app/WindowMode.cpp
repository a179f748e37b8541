/*
 * Plays the engine's frames through a window backend until the game quits or the frame limit is
 * reached, then reports. The options are first turned into backend settings, the backend goes to
 * the engine, and an audio recording starts if asked for. After the loop the requested output
 * files are completed before benchmark figures are printed and a screenshot is saved. A failure at
 * any of these stages gives exit code 1.
 */
#include "WindowMode.h"
#include "AudioRecording.h"
#include "BenchmarkFigures.h"
#include "OutputFiles.h"
#include "platform/backend/window/WindowBackend.h"
#include <chrono>
#include <cstdio>

int RunWindow(platform::Engine& engine, const CommandLine& o, bool visible) {
    using namespace platform;
    bool screenshot = !o.screenshot.empty();
    WindowBackend::Options wo;
    wo.window.title = "Trenchfront";
    wo.window.width = o.windowWidth;
    wo.window.height = o.windowHeight;
    wo.window.fullscreen = o.fullscreen && !screenshot;
    wo.window.offscreen = screenshot || !visible;
    // Waiting for the display would hold back the frame rate a benchmark measures.
    wo.window.vsync = !o.benchmark;
    // A screenshot or benchmark run plays frames of exactly 1/60 s so its picture and figures repeat.
    wo.fixedFrameTime = screenshot || o.benchmark;
    wo.sound = !screenshot && !o.benchmark;
    wo.renderScale = o.renderScale;
    std::string error;
    auto backend = WindowBackend::Create(wo, &error);
    if (!backend) {
        std::fprintf(stderr, "trenchfront: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    // Taken before the move empties `backend`; the object itself stays where it is, now held by
    // the engine.
    WindowBackend& window = *backend;
    engine.SetBackend(std::move(backend));
    // After the backend: the sound device sets the mixer's rate.
    AudioRecording recording;
    if (!o.audioOut.empty() && !recording.Start(o.audioOut, engine, &error)) {
        std::fprintf(stderr, "trenchfront: --audio-out: %s\n", error.c_str());
        return 1;
    }

    // A negative limit means none, so the loop then ends only when the game asks to quit.
    const int64_t limit = o.FrameLimit();
    auto start = std::chrono::steady_clock::now();
    double drawSeconds = 0;
    BenchmarkFigures figures;
    while (!engine.quitRequested() && (limit < 0 || engine.frame() < limit)) {
        // The request must come before the frame it is for: with a limit of 60 it is made when
        // frame() reads 59, ahead of the last Frame call.
        if (screenshot && engine.frame() == limit - 1) window.CaptureNextFrame();
        auto frameStart = std::chrono::steady_clock::now();
        engine.Frame();
        drawSeconds += window.lastDrawSeconds();
        if (o.benchmark)
            figures.Frame(
                engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
    }
    // Read before the outputs are completed, so that finishing files does not count as frame time.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!OutputFiles::Completed(recording, engine)) return 1;
    int64_t frames = engine.frame();
    // The figures divide by the frame count, which is zero if the game quits before its first
    // frame. For example, 120 frames in 2 s print as 16.67 ms and 60.0 fps.
    if (o.benchmark && frames > 0) {
        const RenderStats& s = window.stats();
        std::printf("window %dx%d: %lld frames, %.2f ms per frame (%.1f fps), %.2f ms drawing; "
                    "%d draw calls, %d meshes\n",
                    window.window().width(), window.window().height(), static_cast<long long>(frames),
                    wall * 1000.0 / static_cast<double>(frames), static_cast<double>(frames) / wall,
                    drawSeconds * 1000.0 / static_cast<double>(frames), s.drawCalls, s.meshInstances);
        std::printf("render scale: %s\n", window.RenderScaleSummary().c_str());
        figures.Print(engine);
    }
    if (screenshot) {
        if (!window.SaveCapture(o.screenshot, &error)) {
            std::fprintf(stderr, "trenchfront: cannot write the screenshot %s: %s\n", o.screenshot.c_str(),
                         error.c_str());
            return 1;
        }
        std::printf("screenshot: %s (%dx%d after %lld frames)\n", o.screenshot.c_str(),
                    window.capture().width, window.capture().height, static_cast<long long>(frames));
    }
    return 0;
}

#pragma once
#include "platform/backend/gl/GlFrame.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/window/RenderScaleChooser.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Backend.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioMixer;
class SdlAudioDevice;
class GlRenderer;

// The frame loop's backend in a window: device events in, the scene drawn with OpenGL, sound through the
// audio device, frames paced to the target rate. F1 toggles the debug overlay (frame time, object counts,
// physics shapes).
class WindowBackend : public Backend {
public:
    struct Options {
        SdlWindowOptions window;
        // Frames of exactly 1/60 s instead of real time (screenshots and benchmarks stay reproducible).
        bool fixedFrameTime = false;
        bool sound = true;
        // The world's resolution against the window's: 0 automatic (chosen by measured frame times, see
        // RenderScaleChooser), 1 full.
        float renderScale = 0;
    };

    static std::unique_ptr<WindowBackend> Create(const Options& options, std::string* error);
    ~WindowBackend() override;

    void PollEvents(InputQueue& queue) override;
    double FrameSeconds() override;
    void Draw(Scene& scene) override;
    void EndFrame(int targetFrameRate) override;
    bool headless() const override { return false; }

    // The next Draw keeps its picture for SavePng.
    void CaptureNextFrame() { capture_ = true; }
    bool SaveCapture(const std::string& path, std::string* error) const;
    const Screenshot& capture() const { return captured_; }

    void SetDebugOverlay(bool on) override { overlay_ = on; }
    bool overlay() const { return overlay_; }
    SdlWindow& window() { return *window_; }
    const RenderStats& stats() const;
    // Real seconds spent in Draw in the last frame (gathering and drawing).
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    // The world's render scales over the run: "automatic, 1.00 for 96 % of frames, 0.75 for 4 % of frames".
    std::string RenderScaleSummary() const;

private:
    WindowBackend() = default;
    static size_t ScaleIndex(float scale);
    void AppendOverlay(Scene& scene);

    Options options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    AudioMixer* mixer_ = nullptr; // the engine's, which outlives its backend
    DrawList list_;
    bool overlay_ = false, capture_ = false, sizeAnnounced_ = false;
    bool cursorShown_ = true; // what the window shows of the system cursor
    Screenshot captured_;
    double frameStart_ = 0, lastDrawSeconds_ = 0;
    double frameBegin_ = 0; // when this frame's input was polled
    int targetRate_ = 60;
    RenderScaleChooser chooser_;
    std::array<int64_t, RenderScaleChooser::kScales.size() + 1> framesAtScale_{};
};

} // namespace platform

/*
 * Carries a frame through a window: PollEvents queues the window's input, Draw renders the world,
 * then the interface, and presents both, and EndFrame sleeps off what remains of the frame's
 * budget. The stages share timestamps, and Draw gathers into one draw list that it renders in two
 * passes. With an automatic render scale, Draw's measurements feed the chooser, whose answer the
 * next Draw applies. Sound runs beside this, pulled from the mixer by the audio device.
 */
#include "platform/backend/window/WindowBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/DebugLines.h"
#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderGather.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiGather.h"
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {

namespace {
// Steady, so a change of the system's date cannot distort the differences taken between two
// readings.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The window comes first because the renderer needs its current OpenGL context. Failure of either
// returns null and destroys what was built so far; an unavailable audio device does not, and the
// program runs on without its sound.
std::unique_ptr<WindowBackend> WindowBackend::Create(const Options& options, std::string* error) {
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    b->options_ = options;
    b->window_ = SdlWindow::Create(options.window, error);
    if (!b->window_) return nullptr;
    GlRendererOptions ro;
    // Automatic: the chooser starts the world at full size and moves it by what frames measure.
    ro.renderScale = options.renderScale > 0 ? options.renderScale : b->chooser_.scale();
    b->renderer_ = GlRenderer::Create(ro, error);
    if (!b->renderer_) return nullptr;
    if (options.sound) {
        AudioMixer& mixer = AudioMixer::Current();
        b->mixer_ = &mixer;
        b->audio_ = SdlAudioDevice::Open([&mixer](float* out, int frames) { mixer.Mix(out, frames); });
        if (b->audio_->available()) {
            mixer.SetSampleRate(b->audio_->sampleRate());
            mixer.SetOutputAttached(true);
        }
    }
    b->frameStart_ = Now();
    return b;
}

WindowBackend::~WindowBackend() {
    // The mixer pointer is set whenever the device is, so testing the device covers both; with
    // sound off both are null.
    if (audio_ && audio_->available()) mixer_->SetOutputAttached(false);
    audio_.reset(); // the audio thread stops before the mixer it pulls from can go
}

void WindowBackend::PollEvents(InputQueue& queue) {
    // Unlike frameStart_, this is taken after the sleep in EndFrame, so waiting does not count as
    // load when the chooser judges the frame.
    frameBegin_ = Now();
    // The window's size reaches the game through the queue, so a journal holds it like any resize.
    if (!sizeAnnounced_) {
        InputEvent size{InputEvent::Type::Resize};
        size.x = static_cast<float>(window_->width());
        size.y = static_cast<float>(window_->height());
        queue.Push(size);
        sizeAnnounced_ = true;
    }
    for (const InputEvent& e : window_->PollEvents())
        queue.Push(e);
}

double WindowBackend::FrameSeconds() {
    if (options_.fixedFrameTime) return 1.0 / 60.0;
    // Zero until the timer has measured a frame; a nominal 1/60 s stands in.
    double last = window_->frameTimer().lastSeconds();
    return last > 0 ? last : 1.0 / 60.0;
}

void WindowBackend::Draw(Scene& scene) {
    double start = Now();
    // The game hides or shows the system cursor through the input state.
    if (Input::Current().cursorVisible() != cursorShown_) {
        cursorShown_ = Input::Current().cursorVisible();
        window_->SetCursorVisible(cursorShown_);
    }
    GatherScene(scene, list_);
    window_->MakeCurrent();
    // Must precede RenderWorld to count for this frame. A fixed scale was already given to the
    // renderer in Create.
    if (options_.renderScale <= 0) renderer_->SetRenderScale(chooser_.scale());
    // The world first, so the driver draws it while the interface is gathered; then the interface over it.
    renderer_->RenderWorld(list_, window_->width(), window_->height());
    GatherInterface(scene, list_);
    for (const auto& l : DebugLines::Current().lines())
        list_.debugLines.push_back({{l.a, l.b}, l.color, 0.03f});
    // Appended before RenderInterface, which draws the list holding the panel, text and physics
    // lines.
    if (overlay_) AppendOverlay(scene);
    renderer_->RenderInterface(list_);
    // Read before the swap, while the frame is still there to read; clearing the flag makes one
    // request keep one frame.
    if (capture_) {
        captured_ = window_->ReadPixels();
        capture_ = false;
    }
    // Leaves out the swap. The overlay was built earlier in this call, so it shows the previous
    // frame's value.
    lastDrawSeconds_ = Now() - start;
    window_->SwapBuffers();
    // The render scale follows what drawing and presenting cost, against the frame's budget.
    double end = Now();
    ++framesAtScale_[ScaleIndex(renderer_->worldScale())];
    if (options_.renderScale <= 0) chooser_.Frame(end - start, end - frameBegin_, 1.0 / targetRate_);
}

void WindowBackend::AppendOverlay(Scene& scene) {
    if (auto* world = scene.FindSystem<PhysicsWorld>())
        world->DebugDraw([this](const Vector3& a, const Vector3& b, Color c) {
            list_.debugLines.push_back({{a, b}, c, 0.02f});
        });
    const RenderStats& s = renderer_->stats();
    char text[512];
    std::snprintf(
        text, sizeof text,
        "%.1f fps  %.2f ms frame  %.2f ms draw\n%zu objects  %zu behaviours\n%d draw calls  %d meshes  "
        "%d particles  %d ui items",
        window_->frameTimer().averageFps(), window_->frameTimer().averageSeconds() * 1000.0,
        lastDrawSeconds_ * 1000.0, scene.objectCount(), scene.behaviourCount(), s.drawCalls, s.meshInstances,
        s.billboards, s.uiItems);
    float w = static_cast<float>(list_.screenWidth), h = static_cast<float>(list_.screenHeight);
    UiDraw panel;
    // In a 540 x 960 window the panel is min(524, 520) = 520 wide and spans y 864 to 952, leaving
    // a margin of 8.
    panel.rect.rect = {8, h - 96, std::min(w - 16, 520.0f), 88};
    panel.rect.color = Color(0, 0, 0, 0.6f);
    panel.rect.cornerRadius = 8;
    list_.overlay.push_back(panel);
    UiDraw label;
    label.isText = true;
    label.text.text = text;
    label.text.rect = {16, h - 92, std::min(w - 32, 504.0f), 80};
    label.text.size = 18;
    label.text.align = TextAlign::Left;
    label.text.color = Color(0.85f, 1.0f, 0.6f);
    list_.overlay.push_back(label);
}

// Finds the first scale, from large to small, that the value reaches within 0.01: 0.745 still
// counts as 0.75 (index 1), while 0.4 gets the extra last slot of framesAtScale_.
size_t WindowBackend::ScaleIndex(float scale) {
    const auto& scales = RenderScaleChooser::kScales;
    for (size_t i = 0; i < scales.size(); ++i)
        if (scale >= scales[i] - 0.01f) return i;
    return scales.size(); // below every automatic scale: one asked for on the command line
}

std::string WindowBackend::RenderScaleSummary() const {
    int64_t total = 0;
    for (int64_t n : framesAtScale_)
        total += n;
    std::string out = options_.renderScale > 0 ? "set" : "automatic";
    const auto& scales = RenderScaleChooser::kScales;
    for (size_t i = 0; i < framesAtScale_.size(); ++i) {
        // Skipping empty slots also keeps the division below from meeting a total of zero.
        if (framesAtScale_[i] == 0) continue;
        char b[64];
        if (i < scales.size())
            std::snprintf(b, sizeof b, ", %.2f for %.0f %% of frames", static_cast<double>(scales[i]),
                          100.0 * static_cast<double>(framesAtScale_[i]) / static_cast<double>(total));
        else
            std::snprintf(b, sizeof b, ", %.2f for %.0f %% of frames",
                          static_cast<double>(options_.renderScale),
                          100.0 * static_cast<double>(framesAtScale_[i]) / static_cast<double>(total));
        out += b;
    }
    return out;
}

void WindowBackend::EndFrame(int targetFrameRate) {
    // A target of zero or less keeps the last positive rate, 60 at first, so the budget in Draw
    // never divides by zero.
    if (targetFrameRate > 0) targetRate_ = targetFrameRate;
    if (targetFrameRate > 0 && !options_.fixedFrameTime && !options_.window.vsync) {
        // At 60 frames a second the budget is 16.7 ms, so a frame that spent 10 ms sleeps about
        // 6.7 ms. With vsync or fixed frame times there is no sleep.
        double budget = 1.0 / targetFrameRate, spent = Now() - frameStart_;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
    // Restarted after the sleep, so oversleeping in one frame does not shorten the next one's
    // wait.
    frameStart_ = Now();
}

bool WindowBackend::SaveCapture(const std::string& path, std::string* error) const {
    if (captured_.empty()) {
        if (error) *error = "no frame was captured";
        return false;
    }
    return captured_.SavePng(path, error);
}

const RenderStats& WindowBackend::stats() const {
    return renderer_->stats();
}

} // namespace platform

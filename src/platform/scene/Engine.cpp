#include "platform/scene/Engine.h"
#include "platform/core/DebugLines.h"
#include "platform/core/Screen.h"
#include <algorithm>

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(Options options)
    : random_(options.seed), backend_(std::make_unique<NullBackend>()), seed_(options.seed) {
    log_.SetEcho(options.echoLog);
    previous_ = gCurrent;
    gCurrent = this;
    Clock::SetCurrent(&clock_);
    Random::SetCurrent(&random_);
    Log::SetCurrent(&log_);
    Input::SetCurrent(&input_);
    SceneManager::SetCurrent(&scenes_);
}

Engine::~Engine() {
    // The scene goes while this engine's services are still the current ones.
    scenes_.Unload();
    gCurrent = previous_;
    Clock::SetCurrent(previous_ ? &previous_->clock_ : nullptr);
    Random::SetCurrent(previous_ ? &previous_->random_ : nullptr);
    Log::SetCurrent(previous_ ? &previous_->log_ : nullptr);
    Input::SetCurrent(previous_ ? &previous_->input_ : nullptr);
    SceneManager::SetCurrent(previous_ ? &previous_->scenes_ : nullptr);
}

Engine* Engine::Current() {
    return gCurrent;
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

bool Engine::SetScript(InputScript script, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = script.sourceName() + ": " + m;
        return false;
    };
    if (const auto& header = script.journal()) {
        if (header->build != build_)
            return fail("recorded by build '" + header->build + "', this is build '" + build_ + "'");
        if (frame_ > 0)
            return fail("a journal replays from the first frame, and " + std::to_string(frame_) +
                        " frames have run");
        Random::State fresh = Random(seed_).GetState(), now = random_.GetState();
        if (!std::equal(std::begin(fresh.s), std::end(fresh.s), std::begin(now.s)))
            return fail("a journal replays from the seed, and random numbers have been drawn");
        seed_ = header->seed;
        random_.Seed(seed_);
        Screen::SetSize(header->screenWidth, header->screenHeight);
    }
    script_ = std::move(script);
    return true;
}

bool Engine::Record(const std::string& path, std::string* error) {
    if (frame_ > 0) {
        if (error) *error = path + ": a journal records from the first frame, and frames have run";
        return false;
    }
    journal_ = InputJournal::Open(path, {build_, seed_, Screen::width(), Screen::height()}, error);
    return journal_ != nullptr;
}

void Engine::Frame() {
    // 1. Input. A replayed journal holds the run's input, so only a quit of the device's goes through.
    if (replaying()) {
        InputQueue device;
        backend_->PollEvents(device);
        for (const InputEvent& e : device.Take())
            if (e.type == InputEvent::Type::Quit) queue_.Push(e);
    } else {
        backend_->PollEvents(queue_);
    }
    if (script_)
        for (const InputEvent& e : script_->EventsAt(frame_, static_cast<float>(Screen::width()),
                                                     static_cast<float>(Screen::height())))
            queue_.Push(e);
    std::vector<InputEvent> events = queue_.Take();
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::Resize) Screen::SetSize(static_cast<int>(e.x), static_cast<int>(e.y));
        if (e.type == InputEvent::Type::Quit) quit_ = true;
    }
    input_.BeginFrame(events);
    double delta = backend_->FrameSeconds();
    if (replaying())
        if (auto recorded = script_->DeltaAt(frame_)) delta = *recorded;
    if (journal_ && !journal_->WriteFrame(frame_, delta, events)) {
        log_.Write(LogType::Error,
                   journal_->path() + ": writing the input journal failed; recording stopped");
        journal_.reset();
    }
    clock_.BeginFrame(delta);
    if (input_.GetKeyDown(KeyCode::F1)) debugOverlay_ = !debugOverlay_;

    if (scenes_.hasActiveScene()) {
        Scene& scene = scenes_.activeScene();
        // Focus lost and regained are the application's pause and resume.
        if (input_.focusLostThisFrame()) scene.RunApplicationPause(true);
        if (input_.focusGainedThisFrame()) scene.RunApplicationPause(false);
        // 2. Fixed steps, each followed by the physics step and its callbacks.
        while (clock_.ConsumeFixedStep())
            scene.RunFixedStep(clock_.deltaTime()); // the fixed step, in whole ticks
        clock_.EndFixedSteps();
        // 3-7. Start, update, routines, animation, late update.
        scene.RunStart();
        scene.RunPreUpdate();
        scene.RunUpdate();
        scene.RunRoutines(clock_);
        scene.RunAnimate(clock_.deltaTime());
        scene.RunLateUpdate(clock_.deltaTime());
        // 8. Draw; then the drawn debug lines age.
        backend_->SetDebugOverlay(debugOverlay_);
        backend_->Draw(scene);
        DebugLines::Current().ExpireFrame(clock_.deltaTime());
        // 9. Destructions, then a requested scene load.
        scene.RunEndOfFrame(clock_);
        scenes_.ProcessPendingLoad();
    } else {
        clock_.EndFixedSteps();
        DebugLines::Current().ExpireFrame(clock_.deltaTime());
        scenes_.ProcessPendingLoad();
    }
    auto observers = observers_;
    for (auto& o : observers)
        o.fn(*this);
    backend_->EndFrame(clock_.targetFrameRate());
    ++frame_;
}

void Engine::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count && !quit_; ++i)
        Frame();
}

void Engine::RunSeconds(double seconds) {
    Ticks end = clock_.unscaledTimeTicks() + SecondsToTicks(seconds);
    while (!quit_ && clock_.unscaledTimeTicks() < end)
        Frame();
}

int Engine::AddFrameObserver(std::function<void(Engine&)> fn) {
    observers_.push_back({nextObserver_, std::move(fn)});
    return nextObserver_++;
}

void Engine::RemoveFrameObserver(int id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

} // namespace platform

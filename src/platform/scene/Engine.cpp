#include "platform/scene/Engine.h"
#include "platform/core/DebugLines.h"
#include "platform/core/ProcessMemory.h"
#include "platform/core/Screen.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>

namespace platform {

namespace {
// Only addresses are taken here: scenes_ is declared after services_, so it is not constructed yet
// when the table is filled and must not be used.
Services MakeTable(Engine* e, Clock& clock, Random& random, Log& log, Input& input, SceneManager& scenes,
                   ScreenState& screen, Culture& culture, DebugLines& lines, const Engine::Options& o) {
    Services s;
    s.engine = e;
    s.clock = &clock;
    s.random = &random;
    s.log = &log;
    s.input = &input;
    s.scenes = &scenes;
    s.screen = &screen;
    s.culture = &culture;
    s.debugLines = &lines;
    s.prefs = o.prefs;
    s.analytics = o.analytics;
    return s;
}
} // namespace

Engine::Engine(Options options)
    : random_(options.seed), services_(MakeTable(this, clock_, random_, log_, input_, scenes_, screen_,
                                                 culture_, debugLines_, options)),
      backend_(std::make_unique<NullBackend>()), seed_(options.seed), lifetime_(services_) {
    log_.SetEcho(options.echoLog);
    scenes_.SetServices(&services_);
    ProcessMemory::KeepLargeBlocksApart();
}

Engine::~Engine() {
    // The scene and the backend go while this engine's services are the installed ones.
    ServicesScope scope(services_);
    // By member order alone backend_ would end before scenes_; unloading here lets OnDisable and
    // OnDestroy run while the backend still exists.
    scenes_.Unload();
    backend_.reset();
}

Engine* Engine::Current() {
    Services* s = Services::TryInstalled();
    return s ? s->engine : nullptr;
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) {
    // Null becomes a NullBackend, because Frame and backend() dereference backend_ without a
    // check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

bool Engine::SetScript(InputScript script, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = script.sourceName() + ": " + m;
        return false;
    };
    // Every check comes before the first change, so a refused journal leaves the seed, the screen
    // and any earlier script as they were.
    if (const auto& header = script.journal()) {
        if (header->build != build_)
            return fail("recorded by build '" + header->build + "', this is build '" + build_ + "'");
        if (frame_ > 0)
            return fail("a journal replays from the first frame, and " + std::to_string(frame_) +
                        " frames have run");
        // Draws are detected by comparing the generator's state with that of a new one made from
        // the same seed.
        Random::State fresh = Random(seed_).GetState(), now = random_.GetState();
        if (!std::equal(std::begin(fresh.s), std::end(fresh.s), std::begin(now.s)))
            return fail("a journal replays from the seed, and random numbers have been drawn");
        seed_ = header->seed;
        random_.Seed(seed_);
        if (header->screenWidth > 0 && header->screenHeight > 0)
            screen_.width = header->screenWidth, screen_.height = header->screenHeight;
    }
    script_ = std::move(script);
    return true;
}

bool Engine::Record(const std::string& path, std::string* error) {
    if (frame_ > 0) {
        if (error) *error = path + ": a journal records from the first frame, and frames have run";
        return false;
    }
    journalError_.clear();
    journal_ =
        InputJournal::Open(path, {build_, seed_, screen_.width, screen_.height, run_, saveData_}, error);
    return journal_ != nullptr;
}

void Engine::StopRecording() {
    journal_.reset();
}

void Engine::Frame() {
    ServicesScope scope(services_);
    // The frame's writes to the store wait in memory and land in one commit between frames.
    struct DeferredWrites {
        PrefsStore* prefs;
        explicit DeferredWrites(PrefsStore* p) : prefs(p) {
            if (prefs) prefs->SetDeferred(true);
        }
        ~DeferredWrites() {
            if (prefs) prefs->SetDeferred(false);
        }
    } deferred(services_.prefs);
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
        journalError_ = journal_->path() + ": writing the input journal failed; recording stopped";
        log_.Write(LogType::Error, journalError_);
        journal_.reset();
    }
    clock_.BeginFrame(delta);
    if (input_.GetKeyDown(KeyCode::F1)) debugOverlay_ = !debugOverlay_;

    // Scene loads asked for inside the frame wait for its end, even when a callback throws.
    struct InFrame {
        SceneManager& scenes;
        explicit InFrame(SceneManager& s) : scenes(s) { scenes.SetInFrame(true); }
        ~InFrame() { scenes.SetInFrame(false); }
    };
    std::optional<InFrame> inFrame(std::in_place, scenes_);
    if (scenes_.hasActiveScene()) {
        Scene& scene = scenes_.activeScene();
        Scene::WalkScope walk(scene);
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
        // 8. The interface lays out at this one point of the frame in every mode, so that a window's
        // run and its headless replay hold the same state; then the backend draws (reading only).
        scene.RunPreDraw();
        backend_->SetDebugOverlay(debugOverlay_);
        backend_->Draw(scene);
        debugLines_.ExpireFrame(clock_.deltaTime());
        // 9. Destructions, then (below, once the walk is over) a requested scene load.
        scene.RunEndOfFrame(clock_);
    } else {
        clock_.EndFixedSteps();
        debugLines_.ExpireFrame(clock_.deltaTime());
    }
    inFrame.reset();
    const bool loaded = scenes_.ProcessPendingLoad();
    // What the battle freed (the dead, a scene torn down) goes back to the system every few seconds.
    if (loaded || ++framesSinceMemoryReturned_ >= kFramesBetweenMemoryReturns) {
        ProcessMemory::ReturnFreeMemory();
        framesSinceMemoryReturned_ = 0;
    }
    auto observers = observers_;
    for (auto& o : observers)
        o.fn(*this);
    // Between frames: one commit of what the frame wrote, which never waits for another process's lock
    // (the writes then wait for the next frame's).
    if (deferred.prefs) deferred.prefs->Flush(false);
    // The log is folded into the store file where a frame is long anyway: a scene load.
    if (deferred.prefs && loaded) deferred.prefs->Checkpoint();
    backend_->EndFrame(clock_.targetFrameRate());
    ++frame_;
}

void Engine::RunFrames(int64_t count) {
    // Quit is looked at between frames, so the frame that sets it runs to its end.
    for (int64_t i = 0; i < count && !quit_; ++i)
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

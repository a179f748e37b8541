#pragma once
#include "platform/backend/null/NullBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/DebugLines.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/input/Input.h"
#include "platform/input/InputJournal.h"
#include "platform/input/InputQueue.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Backend.h"
#include "platform/scene/SceneManager.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Owns the services of one run (clock, random generator, log, input, scenes, screen, culture, debug lines)
// and runs the frame loop: input, fixed steps with physics, start, update, routines, animation, late update,
// draw (then debug lines age, headless too), end of frame; the store defers its writes during a frame and
// commits them once after it. Its services table is installed from its making to its end and again for
// each of its frames, so the static Current() accessors reach this engine's services (see Services).
class Engine {
public:
    struct Options {
        uint64_t seed = 1;
        bool echoLog = true;
        // Not owned; they must outlive the engine. Without prefs, PrefsStore::Current() fails.
        PrefsStore* prefs = nullptr;
        AnalyticsService* analytics = nullptr;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Input& input() { return input_; }
    InputQueue& inputQueue() { return queue_; }
    SceneManager& scenes() { return scenes_; }
    DebugLines& debugLines() { return debugLines_; }
    // The table the static accessors read; attach services here (prefs, analytics, mixer, social).
    Services& services() { return services_; }
    Scene& activeScene() { return scenes_.activeScene(); }

    // The null backend (frames of exactly 1/60 s) until another is set.
    void SetBackend(std::unique_ptr<Backend> backend);
    Backend& backend() { return *backend_; }
    // Identity of the program (empty until set), written into journals; a journal of another build is
    // not replayed. Set it before SetScript or Record.
    void SetBuildIdentity(std::string build) { build_ = std::move(build); }
    // The program's own settings that decide the run besides the seed, written into journals (the
    // header's "run" line); the program reads them back from a replayed journal. Set it before Record.
    void SetRunSettings(std::string run) { run_ = std::move(run); }
    // The save data the run starts from, as lines of the program's own form, written into journals (the
    // header's "store" lines) so that a replay can run on the same. Set it before Record.
    void SetSaveData(std::vector<std::string> lines) { saveData_ = std::move(lines); }
    // Input events played from a script, by frame. A recorded journal replays its run: its seed and screen
    // size replace the engine's, its deltas the backend's frame times, and device input other than quit is
    // ignored. A journal of another build, or one set after the first frame or random draw, is refused
    // (false, *error says why).
    bool SetScript(InputScript script, std::string* error = nullptr);
    // Journals the run from the first frame on: the header (build, seed, screen size), then every frame's
    // real delta and input events. False (and *error) when the file cannot be written or frames have run.
    bool Record(const std::string& path, std::string* error);
    // Ends the recording: the journal gets its end line, and the run goes on unrecorded.
    void StopRecording();
    bool recording() const { return journal_ != nullptr; }
    // Why recording stopped when a journal write failed (a full disk); empty while all is written.
    const std::string& journalError() const { return journalError_; }
    // Whether a recorded journal is being replayed.
    bool replaying() const { return script_ && script_->journal(); }

    // One frame. Frames are numbered from 0; frame() is the number of the next one.
    void Frame();
    void RunFrames(int64_t count);
    int64_t frame() const { return frame_; }

    // The debug overlay: F1 in the frame's input (device, script or replay) toggles it.
    bool debugOverlay() const { return debugOverlay_; }
    void SetDebugOverlay(bool on) { debugOverlay_ = on; }

    bool quitRequested() const { return quit_; }
    void Quit() { quit_ = true; }

    // Called at the end of every frame (debug overlay, state hashes, tools).
    int AddFrameObserver(std::function<void(Engine&)> fn);
    void RemoveFrameObserver(int id);

    // The engine whose services are installed, or null.
    static Engine* Current();

private:
    Clock clock_;
    Random random_;
    Log log_;
    Input input_;
    InputQueue queue_;
    ScreenState screen_;
    Culture culture_;
    DebugLines debugLines_;
    Services services_;
    SceneManager scenes_;
    std::unique_ptr<Backend> backend_;
    std::optional<InputScript> script_;
    std::unique_ptr<InputJournal> journal_;
    std::string journalError_;
    uint64_t seed_;
    std::string build_;
    std::string run_;
    std::vector<std::string> saveData_;
    int64_t frame_ = 0;
    static constexpr int kFramesBetweenMemoryReturns = 600;
    int framesSinceMemoryReturned_ = 0;
    bool quit_ = false;
    bool debugOverlay_ = false;
    struct Observer {
        int id;
        std::function<void(Engine&)> fn;
    };
    std::vector<Observer> observers_;
    int nextObserver_ = 1;
    // Last, so it ends first.
    ServicesScope lifetime_;
};

} // namespace platform

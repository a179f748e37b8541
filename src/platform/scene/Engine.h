#pragma once
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Backend.h"
#include "platform/scene/SceneManager.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Owns the services of one run (clock, random generator, log, input, scenes) and runs the frame loop:
// input, fixed steps with physics, start, update, routines, animation, late update, draw, end of frame.
// While it lives, its services are the Current() ones.
class Engine {
public:
    struct Options {
        uint64_t seed = 1;
        bool echoLog = true;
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
    Scene& activeScene() { return scenes_.activeScene(); }

    // The null backend (frames of exactly 1/60 s) until another is set.
    void SetBackend(std::unique_ptr<Backend> backend);
    Backend& backend() { return *backend_; }
    // Input events played from a script, by frame.
    void SetScript(InputScript script) { script_ = std::move(script); }

    // One frame. Frames are numbered from 0; frame() is the number of the next one.
    void Frame();
    void RunFrames(int64_t count);
    // Runs until this many real seconds of frames have passed (or quit).
    void RunSeconds(double seconds);
    int64_t frame() const { return frame_; }

    bool quitRequested() const { return quit_; }
    void Quit() { quit_ = true; }

    // Called at the end of every frame (debug overlay, state hashes, tools).
    int AddFrameObserver(std::function<void(Engine&)> fn);
    void RemoveFrameObserver(int id);

    static Engine* Current();

private:
    Clock clock_;
    Random random_;
    Log log_;
    Input input_;
    InputQueue queue_;
    SceneManager scenes_;
    std::unique_ptr<Backend> backend_;
    std::optional<InputScript> script_;
    int64_t frame_ = 0;
    bool quit_ = false;
    struct Observer {
        int id;
        std::function<void(Engine&)> fn;
    };
    std::vector<Observer> observers_;
    int nextObserver_ = 1;
    Engine* previous_ = nullptr;
};

// Frames of exactly 1/60 s and no output: headless runs and tests.
class NullBackend : public Backend {
public:
    double FrameSeconds() override { return 1.0 / 60.0; }
};

} // namespace platform

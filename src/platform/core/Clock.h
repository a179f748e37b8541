#pragma once
#include <cstdint>

namespace platform {

// Game time: scaled and real frame deltas and clocks, time scale, fixed step, target frame rate, delta cap.
class Clock {
public:
    // Starts a frame of the given real duration (capped at maximumDeltaTime).
    void BeginFrame(double realDelta);
    // Fixed steps due this frame: call ConsumeFixedStep() while it returns true.
    bool ConsumeFixedStep();

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Scaled seconds since start (advances in fixed steps while inside one).
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    void EndFixedSteps() { inFixedStep_ = false; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s < 0.0f ? 0.0f : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }

    // The clock of the running game; the Engine installs its own.
    static Clock& Current();
    static void SetCurrent(Clock* c);

private:
    float deltaTime_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    float timeScale_ = 1.0f, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    int fixedStepsThisFrame_ = 0;
};

} // namespace platform

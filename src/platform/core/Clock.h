#pragma once
#include <cstdint>

namespace platform {

// Game time counts whole ticks of 1/60000 s. Sums of frame deltas are then exact, so a wait of k frames'
// worth of time ends in exactly frame k, at any time scale whose frames are whole ticks (1, 3, 0.5, ...).
// Seconds given at the interface (waits, delays, durations, clip and event times) are rounded to the
// nearest tick once; that half tick is the only tolerance of every time comparison.
using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 60000;
// The nearest tick; NaN gives 0, huge values are clamped far beyond any run.
Ticks SecondsToTicks(double seconds);
constexpr double TicksToSeconds(Ticks t) {
    return static_cast<double>(t) / static_cast<double>(kTicksPerSecond);
}

// Game time: scaled and real frame deltas and clocks, time scale, fixed step, target frame rate, delta cap.
// Real frame times are rounded to ticks with the remainder carried to the next frame, so the real clock
// does not drift from the sum of real deltas; the scaled delta is the real one times the time scale, its
// remainder carried likewise.
class Clock {
public:
    // Starts a frame of the given real duration (capped at a third of a second).
    void BeginFrame(double realDelta);
    // Fixed steps due this frame: call ConsumeFixedStep() while it returns true.
    bool ConsumeFixedStep();

    float deltaTime() const { return static_cast<float>(TicksToSeconds(deltaTicks())); }
    float unscaledDeltaTime() const { return static_cast<float>(TicksToSeconds(unscaledDeltaTicks_)); }
    // Scaled seconds since start (advances in fixed steps while inside one).
    float time() const { return static_cast<float>(timeAsDouble()); }
    double timeAsDouble() const { return TicksToSeconds(timeTicks()); }
    float unscaledTime() const { return static_cast<float>(unscaledTimeAsDouble()); }
    double unscaledTimeAsDouble() const { return TicksToSeconds(unscaledTicks_); }
    float fixedTime() const { return static_cast<float>(TicksToSeconds(fixedTicks_)); }
    int64_t frameCount() const { return frameCount_; }
    void EndFixedSteps() { inFixedStep_ = false; }

    // The same in ticks: what time comparisons use.
    Ticks timeTicks() const { return inFixedStep_ ? fixedTicks_ : timeTicks_; }
    Ticks deltaTicks() const { return inFixedStep_ ? FixedStepTicks() : deltaTicks_; }
    Ticks unscaledTimeTicks() const { return unscaledTicks_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s > 0.0f ? s : 0.0f; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0f ? s : 0.0f; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The clock of the running engine (see Services).
    static Clock& Current();

private:
    // The fixed step in ticks, at least one while there are fixed steps.
    Ticks FixedStepTicks() const;

    Ticks deltaTicks_ = 0, unscaledDeltaTicks_ = 0;
    Ticks timeTicks_ = 0, unscaledTicks_ = 0, fixedTicks_ = 0, accumulator_ = 0;
    double realCarry_ = 0, scaledCarry_ = 0; // parts of a tick not yet counted
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    float timeScale_ = 1.0f, fixedDeltaTime_ = 0.02f;
    int targetFrameRate_ = -1;
    int fixedStepsThisFrame_ = 0;
};

} // namespace platform

/*
 * Turns real frame durations into whole ticks of real, scaled and fixed time. BeginFrame advances
 * the first two and fills an accumulator, which repeated ConsumeFixedStep calls then drain one
 * step at a time.
 */
#include "platform/core/Clock.h"
#include "platform/core/Services.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A frame may take at most this many fixed steps, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 100;
// About 4.9 million years: beyond any run, and far from overflow when added to a clock.
constexpr double kMaxTicks = 9.2e15;
} // namespace

Ticks SecondsToTicks(double seconds) {
    if (std::isnan(seconds)) return 0;
    double t = std::clamp(seconds * static_cast<double>(kTicksPerSecond), -kMaxTicks, kMaxTicks);
    return static_cast<Ticks>(std::llround(t));
}

void Clock::BeginFrame(double realDelta) {
    // Zero, negative and NaN durations all count as no time.
    double capped = realDelta > 0 ? std::min(realDelta, static_cast<double>(kMaximumDeltaTime)) : 0.0;
    ++frameCount_;
    double real = capped * static_cast<double>(kTicksPerSecond) + realCarry_;
    // At 1/144 s a frame is 416.67 ticks: three frames count 417, 416 and 417, exactly 1250
    // together.
    unscaledDeltaTicks_ = std::llround(real);
    realCarry_ = real - static_cast<double>(unscaledDeltaTicks_);
    unscaledTicks_ += unscaledDeltaTicks_;
    if (timeScale_ > 0) {
        double scaled =
            static_cast<double>(unscaledDeltaTicks_) * static_cast<double>(timeScale_) + scaledCarry_;
        deltaTicks_ = std::llround(scaled);
        scaledCarry_ = scaled - static_cast<double>(deltaTicks_);
    } else {
        deltaTicks_ = 0;
    }
    timeTicks_ += deltaTicks_;
    accumulator_ += deltaTicks_;
    fixedStepsThisFrame_ = 0;
    inFixedStep_ = false;
}

Ticks Clock::FixedStepTicks() const {
    // At least one tick, so each consumed step shrinks the accumulator.
    return std::max<Ticks>(SecondsToTicks(fixedDeltaTime_), 1);
}

bool Clock::ConsumeFixedStep() {
    inFixedStep_ = false;
    if (fixedDeltaTime_ <= 0.0f) {
        accumulator_ = 0;
        return false;
    }
    Ticks step = FixedStepTicks();
    // At the cap the backlog is dropped, not carried into the next frame.
    if (fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) {
        accumulator_ = 0;
        return false;
    }
    // A remainder shorter than a step waits for later frames.
    if (accumulator_ < step) return false;
    accumulator_ -= step;
    fixedTicks_ += step;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

Clock& Clock::Current() {
    return Services::Get(&Services::clock, "Clock::Current()");
}

} // namespace platform

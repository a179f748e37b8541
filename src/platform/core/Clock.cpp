#include "platform/core/Clock.h"
#include <algorithm>

namespace platform {

namespace {
Clock* gCurrent = nullptr;
Clock& DefaultClock() {
    static Clock c;
    return c;
}
// A frame may take at most this many fixed steps, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 100;
} // namespace

void Clock::BeginFrame(double realDelta) {
    double capped = std::clamp(realDelta, 0.0, static_cast<double>(maximumDeltaTime_));
    ++frameCount_;
    unscaledDelta_ = static_cast<float>(capped);
    unscaledTime_ += capped;
    double scaled = capped * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
    fixedStepsThisFrame_ = 0;
    inFixedStep_ = false;
}

bool Clock::ConsumeFixedStep() {
    inFixedStep_ = false;
    if (fixedDeltaTime_ <= 0.0f) {
        accumulator_ = 0.0;
        return false;
    }
    // A small tolerance keeps steps of exactly 1/60 s from being lost to rounding.
    if (accumulator_ + 1e-9 < fixedDeltaTime_ || fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) {
        if (fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) accumulator_ = 0.0;
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

Clock& Clock::Current() {
    return gCurrent ? *gCurrent : DefaultClock();
}
void Clock::SetCurrent(Clock* c) {
    gCurrent = c;
}

} // namespace platform

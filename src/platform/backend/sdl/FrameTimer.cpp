/*
 * Times frames against a monotonic clock and averages the latest intervals from a ring buffer.
 */
#include "platform/backend/sdl/FrameTimer.h"
#include <algorithm>
#include <chrono>

namespace platform {

double FrameTimer::Tick() {
    using namespace std::chrono;
    return Tick(duration<double>(steady_clock::now().time_since_epoch()).count());
}

double FrameTimer::Tick(double nowSeconds) {
    if (!started_) {
        started_ = true;
        previous_ = nowSeconds;
        return 0;
    }
    // A reading that runs backwards counts as 0 s, so no negative time enters the average.
    last_ = std::max(0.0, nowSeconds - previous_);
    previous_ = nowSeconds;
    samples_[static_cast<size_t>(frames_ % kWindow)] = last_;
    ++frames_;
    return last_;
}

double FrameTimer::averageSeconds() const {
    // Until the ring is full only written slots count: after 3 intervals the sum is divided by 3,
    // not 60.
    int n = std::min(frames_, kWindow);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += samples_[static_cast<size_t>(i)];
    return n > 0 ? sum / n : 0.0;
}

double FrameTimer::averageFps() const {
    double a = averageSeconds();
    return a > 0 ? 1.0 / a : 0.0;
}

} // namespace platform

#pragma once
#include <array>

namespace platform {

// Measures real time between frames and keeps a running average over the last frames.
class FrameTimer {
public:
    // Marks the end of a frame; returns the real seconds since the previous mark (0 for the first).
    double Tick();
    // The same with an explicit clock reading in seconds (for replays and tests).
    double Tick(double nowSeconds);

    double lastSeconds() const { return last_; }
    double averageSeconds() const;
    double averageFps() const;
    int frameCount() const { return frames_; }

    static constexpr int kWindow = 60;

private:
    std::array<double, kWindow> samples_{};
    int frames_ = 0; // ticks after the first
    bool started_ = false;
    double previous_ = 0, last_ = 0;
};

} // namespace platform

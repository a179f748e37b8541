#pragma once

namespace platform {

// Holds a real-time frame loop to a fixed rate of game frames, whatever the display's refresh rate and
// whether it honours vsync: every frame is exactly 1/rate s of game time, the frames start on a schedule
// of 1/rate s steps, and a loop that falls behind runs its frames without drawing until it has caught up.
// So a window plays frame for frame like a headless run. Times are seconds on any steady clock.
class FramePacer {
public:
    // The frame rate the loop asks for; 0 or less means the rate played when none is asked for.
    void SetRate(int framesPerSecond);
    int rate() const { return rate_; }
    // Game seconds of every frame: 1/rate.
    double FrameSeconds() const { return 1.0 / rate_; }

    // For a host that calls the loop at its own rate (a browser's animation frames): whether a frame is due
    // at `now`. A call a little early (up to a quarter of a frame) counts, so calls at the display's rate
    // that straddle the schedule run one frame each, not none and then two.
    bool Due(double now) const { return !scheduled_ || now >= next_ - 0.25 * FrameSeconds(); }
    // Whether the frame running at `now` should be drawn: not while the next frame is already due,
    // unless kMaxSkippedDraws draws in a row were skipped (the picture still moves on a slow machine).
    bool ShouldDraw(double now);
    // Called as a frame ends at `now`; returns the seconds to wait before the next frame begins.
    double EndFrame(double now);

    // The rate when none is asked for: what the game's levels ask for.
    static constexpr int kDefaultRate = 60;
    static constexpr int kMaxSkippedDraws = 4;
    // Further behind than this (a scene load, the machine stalled), the schedule starts again from now:
    // the game loses that time rather than playing it in a burst.
    static constexpr double kMaxLagSeconds = 0.25;

private:
    int rate_ = kDefaultRate;
    bool scheduled_ = false;
    double next_ = 0; // when the next frame is due
    int skipped_ = 0;
};

} // namespace platform

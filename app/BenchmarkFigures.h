#pragma once
#include "content/BattleCensus.h"
#include "platform/core/FrameTimes.h"
#include <cstdint>

namespace platform {
class Engine;
}

// The figures --benchmark prints: every frame's wall time, and a census of the battle every minute of
// battle time with the highest resident memory and the most soldiers seen.
class BenchmarkFigures {
public:
    // After each frame, with its wall time; prints a census line each minute of frames.
    void Frame(platform::Engine& engine, double seconds);
    // The frame times and the memory over the run.
    void Print(platform::Engine& engine) const;
    const platform::FrameTimes& times() const { return times_; }

private:
    static constexpr int64_t kEvery = 3600; // frames: a minute at 1/60 s
    platform::FrameTimes times_;
    content::BattleCensus first_, peak_, most_;
    double peakAt_ = 0, mostAt_ = 0;
    int samples_ = 0;
};

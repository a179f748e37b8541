#pragma once
#include "platform/core/Clock.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include <cstddef>
#include <vector>

namespace platform {

// World-space debug lines that game code adds and the window backend draws on top of the frame.
// A line stays for its duration in scaled seconds; one of duration 0 is drawn for one frame. The frame
// loop ages them after the draw step, headless too.
class DebugLines {
public:
    struct Line {
        Vector3 a, b;
        Color color;
        Ticks remaining; // time left
    };

    // At most this many lines are kept; beyond it the oldest go, so an undrawn run cannot grow without end.
    static constexpr size_t kMaxLines = 100000;

    void Add(Vector3 a, Vector3 b, Color color = Color::white(), float durationSeconds = 0);
    const std::vector<Line>& lines() const { return lines_; }
    // After a frame is drawn: ages every line by dt seconds and drops those whose time is up.
    void ExpireFrame(float dt);
    void Clear() { lines_.clear(); }

    // The lines of the running engine (see Services).
    static DebugLines& Current();

private:
    std::vector<Line> lines_;
};

} // namespace platform

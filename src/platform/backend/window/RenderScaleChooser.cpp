#include "platform/backend/window/RenderScaleChooser.h"

namespace platform {

namespace {
constexpr double kOver = 1.1;     // frames this much over budget want a smaller world
constexpr double kRoom = 0.85;    // a larger world comes back when the frame would take at most this much
constexpr double kClearly = 0.95; // a smaller world must draw in at most this much of the larger one's time
constexpr int kRest = 20; // windows (10 s at 60 frames a second) before an unpaid scale is tried again
} // namespace

void RenderScaleChooser::Frame(double drawSeconds, double frameSeconds, double budgetSeconds) {
    drawSum_ += drawSeconds;
    frameSum_ += frameSeconds;
    if (++frames_ < kWindow) return;
    for (Level& l : levels_)
        if (l.resting > 0) --l.resting;
    size_t next = Next(drawSum_ / frames_, frameSum_ / frames_, budgetSeconds);
    windowsHere_ = next == current_ ? windowsHere_ + 1 : 0;
    current_ = next;
    frames_ = 0;
    drawSum_ = frameSum_ = 0;
}

size_t RenderScaleChooser::Next(double draw, double frame, double budget) {
    Level& here = levels_[current_];
    here.draw = draw;
    here.known = true;
    if (current_ > 0) {
        Level& up = levels_[current_ - 1];
        // What the larger scale measured grows stale as the battle changes.
        if (windowsHere_ >= kRest) up.known = false;
        if (up.known && draw > up.draw * kClearly) {
            // Smaller did not draw faster: back up, and leave this scale alone for a while.
            here.resting = kRest;
            return current_ - 1;
        }
        // The larger world's drawing time, measured or (while unknown) grown with the pixel count.
        double ratio = kScales[current_ - 1] / kScales[current_];
        double upDraw = up.known ? up.draw : draw * ratio * ratio;
        if (frame - draw + upDraw < budget * kRoom) return current_ - 1;
    }
    if (frame > budget * kOver && current_ + 1 < kScales.size() && levels_[current_ + 1].resting == 0)
        return current_ + 1;
    return current_;
}

} // namespace platform

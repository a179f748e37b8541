#include "platform/core/FramePacer.h"
#include <algorithm>

namespace platform {

void FramePacer::SetRate(int framesPerSecond) {
    int r = framesPerSecond > 0 ? framesPerSecond : kDefaultRate;
    if (r != rate_) scheduled_ = false; // a new rate starts its schedule at the next frame's end
    rate_ = r;
}

bool FramePacer::ShouldDraw(double now) {
    // The frame running now was due at next_; once the one after it is due too, drawing only adds lag.
    bool behind = scheduled_ && now >= next_ + FrameSeconds();
    if (behind && skipped_ < kMaxSkippedDraws) {
        ++skipped_;
        return false;
    }
    skipped_ = 0;
    return true;
}

double FramePacer::EndFrame(double now) {
    if (!scheduled_) {
        scheduled_ = true;
        next_ = now;
    } else {
        next_ += FrameSeconds();
    }
    if (now - next_ > kMaxLagSeconds) next_ = now;
    return std::max(0.0, next_ - now);
}

} // namespace platform

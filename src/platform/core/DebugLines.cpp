#include "platform/core/DebugLines.h"
#include <algorithm>

namespace platform {

namespace {
DebugLines* gCurrent = nullptr;
DebugLines& DefaultLines() {
    static DebugLines d;
    return d;
}
} // namespace

void DebugLines::Add(Vector3 a, Vector3 b, Color color, float durationSeconds) {
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 10);
    lines_.push_back({a, b, color, std::max<Ticks>(SecondsToTicks(durationSeconds), 0)});
}

void DebugLines::ExpireFrame(float dt) {
    Ticks ticks = SecondsToTicks(dt);
    for (Line& l : lines_)
        l.remaining -= ticks;
    std::erase_if(lines_, [](const Line& l) { return l.remaining <= 0; });
}

DebugLines& DebugLines::Current() {
    return gCurrent ? *gCurrent : DefaultLines();
}
void DebugLines::SetCurrent(DebugLines* d) {
    gCurrent = d;
}

} // namespace platform

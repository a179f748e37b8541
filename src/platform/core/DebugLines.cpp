/*
 * Keeps a capped list of timed lines: adding converts seconds to ticks, and ageing once per frame
 * removes those that ran out.
 */
#include "platform/core/DebugLines.h"
#include "platform/core/Services.h"
#include <algorithm>

namespace platform {

void DebugLines::Add(Vector3 a, Vector3 b, Color color, float durationSeconds) {
    // Drops 10000 at once, so a full list shifts its lines once per 10000 adds.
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
    return Services::Get(&Services::debugLines, "DebugLines::Current()");
}

} // namespace platform

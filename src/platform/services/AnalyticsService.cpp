/*
 * Turns each report from the game into a numbered AnalyticsEvent and hands it to the virtual Send.
 * The public calls all go through Report, which fills the event and advances the counter that a
 * sink may have moved with SetNextSequence.
 */
#include "platform/services/AnalyticsService.h"
#include "platform/core/Services.h"
#include <limits>

namespace platform {

const char* ToString(AnalyticsEvent::Type type) {
    switch (type) {
    case AnalyticsEvent::Type::LevelStarted:
        return "LevelStarted";
    case AnalyticsEvent::Type::LevelCompleted:
        return "LevelCompleted";
    case AnalyticsEvent::Type::LevelFailed:
        return "LevelFailed";
    case AnalyticsEvent::Type::Event:
        return "Event";
    }
    return "Event";
}

void AnalyticsService::LevelStarted(int level) {
    Report(AnalyticsEvent::Type::LevelStarted, {}, level);
}
void AnalyticsService::LevelCompleted(int level) {
    Report(AnalyticsEvent::Type::LevelCompleted, {}, level);
}
void AnalyticsService::LevelFailed(int level) {
    Report(AnalyticsEvent::Type::LevelFailed, {}, level);
}
void AnalyticsService::Event(std::string_view type, int level) {
    Report(AnalyticsEvent::Type::Event, type, level);
}

void AnalyticsService::Report(AnalyticsEvent::Type type, std::string_view name, int level) {
    AnalyticsEvent e;
    e.type = type;
    e.level = level;
    e.name = std::string(name);
    e.sequence = nextSequence_;
    // Advances before Send and is not taken back when a sink drops the event, so written numbers
    // can have gaps. At the largest int64_t it stays put, because one more would overflow.
    if (nextSequence_ < std::numeric_limits<int64_t>::max()) ++nextSequence_;
    Send(e);
}

AnalyticsService& AnalyticsService::Current() {
    return Services::GetOrMake(&Services::analytics, "AnalyticsService::Current()");
}

} // namespace platform

#include "platform/services/AnalyticsService.h"

namespace platform {

namespace {
AnalyticsService* gCurrent = nullptr;
} // namespace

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
    e.sequence = nextSequence_++;
    Send(e);
}

AnalyticsService& AnalyticsService::Current() {
    static AnalyticsService dropping;
    return gCurrent ? *gCurrent : dropping;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
    gCurrent = service;
}

} // namespace platform

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One report to the publisher's analytics.
struct AnalyticsEvent {
    enum class Type { LevelStarted, LevelCompleted, LevelFailed, Event };
    Type type = Type::Event;
    int level = 0;        // the displayed level number
    std::string name;     // Event only
    int64_t sequence = 0; // 1, 2, 3, ... in the order sent

    bool operator==(const AnalyticsEvent&) const = default;
};

const char* ToString(AnalyticsEvent::Type type);

// The publisher's analytics service. The game sends and forgets: nothing here fails or returns a result.
// This base class drops every event; sinks override Send. When none is installed, Current() is such a
// dropping service.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);
    void Event(std::string_view type, int level);

    // The running engine's service (see Services): the one attached to it, else one of its own that drops
    // every event.
    static AnalyticsService& Current();

protected:
    virtual void Send(const AnalyticsEvent&) {}
    void SetNextSequence(int64_t next) { nextSequence_ = next; }

private:
    void Report(AnalyticsEvent::Type type, std::string_view name, int level);
    int64_t nextSequence_ = 1;
};

} // namespace platform

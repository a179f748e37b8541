#pragma once
#include "platform/services/AnalyticsService.h"
#include <vector>

namespace platform {

// Keeps every analytics event in memory, for tests.
class AnalyticsRecorder : public AnalyticsService {
public:
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

protected:
    void Send(const AnalyticsEvent& e) override { events_.push_back(e); }

private:
    std::vector<AnalyticsEvent> events_;
};

} // namespace platform

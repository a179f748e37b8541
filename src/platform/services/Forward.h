#pragma once

// Declarations of the services module's types, for headers that only name them.
namespace platform {

class AnalyticsFileSink;
class AnalyticsRecorder;
class AnalyticsService;
class SocialSdk;
struct AnalyticsEvent;

} // namespace platform

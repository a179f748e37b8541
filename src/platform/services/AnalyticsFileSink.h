#pragma once
#include "platform/services/AnalyticsService.h"
#include <cstdio>
#include <filesystem>
#include <memory>

namespace platform {

// Appends each analytics event as one JSON line to <dataFolder>/analytics.jsonl, e.g.
//   {"seq":7,"event":"Event","name":"boss","level":3}
// The sequence goes on from the last line already in the file. I/O faults are logged once and the
// events dropped; the game never notices.
class AnalyticsFileSink : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsFileSink(const std::filesystem::path& dataFolder);

    const std::filesystem::path& file() const { return file_; }

protected:
    void Send(const AnalyticsEvent& e) override;

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool EnsureOpen();
    void ReportOnce(const std::string& what);

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, Close> out_;
    bool reported_ = false;
    bool needsNewline_ = false; // the file stops inside a line
};

} // namespace platform

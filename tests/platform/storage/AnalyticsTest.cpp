/*
 * Tests the analytics services and the social SDK wrapper. The same four calls go through the
 * AnalyticsService interface to a recorder that keeps them in memory and to a file sink that
 * appends one JSON line per event, with sequence numbers that continue from what the file already
 * holds. Further tests cover the look-up of the current service and a sink whose file cannot be
 * used, where errors are counted through a log subscription.
 */
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/SocialSdk.h"
#include "support/TestServices.h"
#include <gtest/gtest.h>
#include <stdexcept>

#include <fstream>
#include <sys/stat.h>

using platform::AnalyticsEvent;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp overwrites the X's in place with a unique suffix, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "tf-analytics-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        fs::remove_all(path, ec);
    }
};

// A last line without a newline still counts as a line, and a file that cannot be opened gives an
// empty list.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

void SendTheFour(platform::AnalyticsService& s) {
    s.LevelStarted(3);
    s.LevelCompleted(3);
    s.LevelFailed(4);
    // The quotes in the name make the file sink prove that it escapes them.
    s.Event("boss \"1\"", 4);
}

// Counts the errors logged while it lives, in a log of its own.
struct ErrorCount {
    // Declared first, so it is in place when the initializer of id subscribes to the current log,
    // and still there when the destructor unsubscribes.
    TestServices services;
    int errors = 0;
    int id;
    ErrorCount()
        : id(platform::Log::Current().Subscribe(
              [this](platform::LogType t, const std::string&, const std::string&) {
                  if (t == platform::LogType::Error) ++errors;
              })) {}
    ~ErrorCount() { platform::Log::Current().Unsubscribe(id); }
};

} // namespace

TEST(Analytics, RecorderSeesTheFourOperationsInOrder) {
    platform::AnalyticsRecorder recorder;
    SendTheFour(recorder);
    const std::vector<AnalyticsEvent> expected = {
        {AnalyticsEvent::Type::LevelStarted, 3, "", 1},
        {AnalyticsEvent::Type::LevelCompleted, 3, "", 2},
        {AnalyticsEvent::Type::LevelFailed, 4, "", 3},
        {AnalyticsEvent::Type::Event, 4, "boss \"1\"", 4},
    };
    EXPECT_EQ(recorder.events(), expected);
}

TEST(Analytics, CurrentIsTheAttachedServiceElseOneThatDropsPerTable) {
    EXPECT_THROW(platform::AnalyticsService::Current(), std::logic_error); // no engine at all
    platform::Services table;
    platform::AnalyticsRecorder recorder;
    {
        platform::ServicesScope installed(table);
        platform::AnalyticsService& dropping = platform::AnalyticsService::Current();
        dropping.LevelStarted(1); // must simply do nothing
        // With nothing attached, repeated look-ups give the same object.
        EXPECT_EQ(&platform::AnalyticsService::Current(), &dropping);
        // Attached after the scope was installed: the look-up reads the table at each call, so the
        // next event already reaches the recorder.
        table.analytics = &recorder;
        platform::AnalyticsService::Current().LevelFailed(2);
    }
    // Only LevelFailed(2) arrives; the earlier LevelStarted(1) was dropped, not kept for a later
    // service.
    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].level, 2);
}

TEST(Analytics, FileSinkAppendsJsonLinesAndGoesOnNumbering) {
    TempFolder dir;
    const fs::path folder = dir.path / "data"; // not there yet
    {
        // The inner block ends the sink before the file is read, so the check does not depend on
        // when lines are flushed.
        platform::AnalyticsFileSink sink(folder);
        SendTheFour(sink);
        EXPECT_EQ(sink.file(), folder / "analytics.jsonl");
    }
    std::vector<std::string> expected = {
        R"({"seq":1,"event":"LevelStarted","level":3})",
        R"({"seq":2,"event":"LevelCompleted","level":3})",
        R"({"seq":3,"event":"LevelFailed","level":4})",
        R"({"seq":4,"event":"Event","name":"boss \"1\"","level":4})",
    };
    EXPECT_EQ(Lines(folder / "analytics.jsonl"), expected);

    // A run that was cut off in the middle of a line: the next run starts a fresh line after it.
    std::ofstream(folder / "analytics.jsonl", std::ios::app) << R"({"seq":5,"ev)";
    {
        platform::AnalyticsFileSink sink(folder);
        sink.LevelStarted(5);
    }
    expected.push_back(R"({"seq":5,"ev)");
    // The cut-off line stays as it was but does not count for the numbering: the last whole line
    // has 4, so the new one gets 5 again.
    expected.push_back(R"({"seq":5,"event":"LevelStarted","level":5})");
    EXPECT_EQ(Lines(folder / "analytics.jsonl"), expected);
}

TEST(Analytics, ALastSequenceThatCannotGoOnIsPassedOver) {
    // The end of the range (or a number past it, or below 0) cannot be continued; the numbering goes on
    // from the last line before it.
    for (const char* last : {"9223372036854775807", "18446744073709551615", "-4"}) {
        TempFolder dir;
        // Two whole lines, 6 and then the unusable number. The sink must step back to 6 and write
        // 7, not add one to the last value, which for the first case would overflow a signed
        // 64-bit integer.
        std::ofstream(dir.path / "analytics.jsonl")
            << R"({"seq":6,"event":"LevelStarted","level":1})"
            << "\n"
            << R"({"seq":)" << last << R"(,"event":"LevelStarted","level":1})"
            << "\n";
        {
            platform::AnalyticsFileSink sink(dir.path);
            sink.LevelStarted(2);
        }
        EXPECT_EQ(Lines(dir.path / "analytics.jsonl").back(), R"({"seq":7,"event":"LevelStarted","level":2})")
            << last;
    }
}

TEST(Analytics, FileSinkThatCannotWriteLogsOnceAndCarriesOn) {
    TempFolder dir;
    // A regular file stands where the folder should be, so no folder can be made there and no file
    // opened below it.
    std::ofstream(dir.path / "blocker") << "a file where the data folder should be";
    // Made before the sink, so that an error logged by the sink's constructor is counted too.
    ErrorCount count;
    platform::AnalyticsFileSink sink(dir.path / "blocker");
    SendTheFour(sink);
    sink.LevelStarted(6);
    // Five events were sent, yet the failure is reported once, not per event.
    EXPECT_EQ(count.errors, 1);
}

// A pipe, or a device, in the file's place is neither waited on at the start nor written to.
TEST(Analytics, FileSinkRefusesAnythingButARegularFile) {
    TempFolder dir;
    // A plain blocking open of a pipe waits until the other end is opened, which nobody does here,
    // so a sink that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir.path / "analytics.jsonl").c_str(), 0600), 0);
    ErrorCount count;
    platform::AnalyticsFileSink sink(dir.path);
    SendTheFour(sink);
    EXPECT_EQ(count.errors, 1);
    // The pipe must also still be there, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(dir.path / "analytics.jsonl"));
}

TEST(SocialSdk, InitializesAndCountsActivations) {
    TestServices services;
    platform::SocialSdk sdk;
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(sdk.Initialize());
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.ActivateApp();
    sdk.ActivateApp();
    // Each call counts, also a repeated one.
    EXPECT_EQ(sdk.activations(), 2);
}

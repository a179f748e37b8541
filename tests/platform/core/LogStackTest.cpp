#include "platform/core/Log.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

// A named frame that must show in the captured stack (outside an anonymous namespace, so it is exported).
__attribute__((noinline)) void LogStackReportFromHere(Log& log) {
    log.Write(LogType::Error, "broken");
    log.SetEcho(false); // not a tail call: this frame stays on the stack
}

TEST(LogStack, ErrorsAndExceptionsCarryTheStackTheyWereReportedFrom) {
    Log log;
    log.SetEcho(false);
    struct Entry {
        LogType type;
        std::string stack;
    };
    std::vector<Entry> got;
    log.Subscribe([&](LogType t, const std::string&, const std::string& s) { got.push_back({t, s}); });
    LogStackReportFromHere(log);
    log.Write(LogType::Exception, "thrown");
    log.Write(LogType::Exception, "thrown", "given stack");
    log.Write(LogType::Log, "plain");
    log.Write(LogType::Warning, "careful");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_NE(got[0].stack.find("LogStackReportFromHere"), std::string::npos) << got[0].stack;
    EXPECT_EQ(got[0].stack.rfind("  at ", 0), 0u);
    // The log's own frames are left out: the reporting function is the innermost.
    EXPECT_LT(got[0].stack.find("LogStackReportFromHere"), got[0].stack.find('\n'));
    EXPECT_NE(got[1].stack.find("  at "), std::string::npos);
    EXPECT_EQ(got[2].stack, "given stack");
    EXPECT_EQ(got[3].stack, "");
    EXPECT_EQ(got[4].stack, "");
}

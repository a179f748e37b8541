/*
 * Checks JSON text and values, typed reads through DataNode, file loading, number formatting, the
 * log and the callback list. Error wording is tested as strictly as values: a read that must fail
 * runs inside DataErrorOf, and its message is compared with the expected file, field and reason.
 * The data root and the current culture are set through static calls, so they outlast the object
 * that needed them, and a test that depends on one sets it first.
 */
#include "platform/core/ActionList.h"
#include "platform/core/Culture.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "support/DataErrors.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

using namespace platform;

TEST(Json, KeepsMemberOrderAndWritesCompact) {
    Json o = Json::Object();
    o.Set("zeta", 1);
    o.Set("alpha", Json::Array());
    o.Set("mid", "x");
    EXPECT_EQ(o.Dump(), R"({"zeta":1,"alpha":[],"mid":"x"})");
    std::string err;
    // The text stops after the colon, so the parser must both fail and put a reason in err.
    EXPECT_FALSE(Json::Parse("{\"a\":", &err));
    EXPECT_FALSE(err.empty());
    auto back = Json::Parse(o.Dump());
    ASSERT_TRUE(back);
    // A container sorted by key would give alpha, mid, zeta here; files written from parsed data
    // keep their order only if this holds.
    EXPECT_EQ(back->Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(DataNode, FaultsNameFileFieldAndExpectation) {
    auto j = Json::Parse(R"({"speed":"fast","states":[{"name":"Idle"}],"tint":"#12345"})");
    ASSERT_TRUE(j);
    // The path is just a label for messages: the JSON comes from the string above and no file is
    // opened.
    DataNode root(*j, "data/anim/test.json");
    // Each read is kept as a function so that it runs only inside DataErrorOf in the loop. The
    // states array has one element, so index 1 is the first one past its end.
    struct Case {
        std::function<void()> read;
        std::string expected;
    } cases[] = {
        {[&] { root["speed"].Float(); },
         "data/anim/test.json: field 'speed': expected a number, found a string"},
        {[&] { root["states"][1]; }, "data/anim/test.json: field 'states[1]' is missing"},
        {[&] { root["states"][size_t{0}]["length"]; },
         "data/anim/test.json: field 'states[0].length' is missing"},
        {[&] { root["tint"].Colour(); }, "data/anim/test.json: field 'tint': expected a colour"},
    };
    // Only the beginning is compared, so a message may go on after the expected text, as it may
    // after "expected a colour".
    for (auto& c : cases)
        EXPECT_EQ(DataErrorOf(c.read).substr(0, c.expected.size()), c.expected);
    // A literal 0 also converts to a null pointer, which can compete with a text key; size_t{0}
    // makes it plainly an index.
    EXPECT_EQ(root["states"][size_t{0}]["name"].String(), "Idle");
    // The read with a fallback treats an absent field as normal and gives 2.5 back instead of
    // raising an error.
    EXPECT_EQ(root.Float("missing", 2.5f), 2.5f);
}

TEST(DataFiles, MissingFileAndBadJsonAreNamed) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path;
    { std::ofstream(dir / "bad.json") << "{ nope"; }
    // Names passed to Load are relative to this root, while messages show them behind "data/" and
    // not behind the real folder.
    DataFiles::SetRoot(dir);
    EXPECT_NE(DataErrorOf([] { DataFiles::Load("absent.json"); }).find("data/absent.json: cannot open"),
              std::string::npos);
    EXPECT_NE(DataErrorOf([] { DataFiles::Load("bad.json"); }).find("data/bad.json: not valid JSON"),
              std::string::npos);
    // A folder, a device that never ends and a pipe nobody writes are named instead of read as empty, read
    // without end or waited on; so is a file past the bound.
    std::filesystem::create_directories(dir / "folder.json");
    // A blocking open of a pipe for reading waits for a writer, so a loader that opened it that
    // way before looking at its type would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    { std::ofstream(dir / "huge.json"); }
    // One byte above the limit is the smallest size that must be refused; resizing gets there
    // without writing the content.
    std::filesystem::resize_file(dir / "huge.json", DataFiles::kMaxFileSize + 1);
    struct Case {
        std::filesystem::path root;
        std::string relative, expected;
    } cases[] = {
        {dir, "folder.json", "data/folder.json: is a folder, not a data file"},
        {"/dev", "zero", "data/zero: is not a regular file"},
        {dir, "pipe.json", "data/pipe.json: is not a regular file"},
        {dir, "huge.json", "data/huge.json: the file is larger than 16 MB"},
    };
    for (const Case& c : cases) {
        // The root changes with the case because the device lives under /dev and the other entries
        // in the temporary folder.
        DataFiles::SetRoot(c.root);
        EXPECT_EQ(DataErrorOf([&] { DataFiles::Load(c.relative); }).substr(0, c.expected.size()), c.expected);
    }
    // The root is static and would otherwise still name this test's temporary folder in whatever
    // runs next.
    DataFiles::SetRoot({});
}

TEST(DataNode, NumbersOutsideTheirKindAreRefusedNotWrapped) {
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; 18446744073709551615 is 2^64 - 1 and
    // would wrap to -1. The last one must also be quoted digit for digit, which a detour through
    // double would turn into ...616.
    auto j = Json::Parse(R"({"length": 1e39, "low": -1e39, "max": 3.4028234e38, "wide": 4294967297,
                             "over": 2147483648, "under": -2147483649, "huge": 18446744073709551615,
                             "top": 2147483647, "bottom": -2147483648})");
    ASSERT_TRUE(j);
    DataNode root(*j, "data/anim/test.json");
    // The text lies just below the largest float, about 3.40282347e38, and rounds to it, so the
    // limit itself stays readable.
    EXPECT_EQ(root["max"].Float(), std::numeric_limits<float>::max());
    EXPECT_EQ(root["top"].Int(), std::numeric_limits<int>::max());
    EXPECT_EQ(root["bottom"].Int(), std::numeric_limits<int>::min());
    struct Case {
        std::function<void()> read;
        std::string expected;
    } cases[] = {
        {[&] { root["length"].Float(); }, "data/anim/test.json: field 'length': 1e+39 is out of range"},
        {[&] { root["low"].Float(); }, "data/anim/test.json: field 'low': -1e+39 is out of range"},
        {[&] { root["wide"].Int(); }, "data/anim/test.json: field 'wide': 4294967297 is out of range"},
        {[&] { root["over"].Int(); }, "data/anim/test.json: field 'over': 2147483648 is out of range"},
        {[&] { root["under"].Int(); }, "data/anim/test.json: field 'under': -2147483649 is out of range"},
        {[&] { root["huge"].Int(); }, "data/anim/test.json: field 'huge': 18446744073709551615 is out of"},
    };
    for (auto& c : cases)
        EXPECT_EQ(DataErrorOf(c.read).substr(0, c.expected.size()), c.expected);
}

TEST(Json, DeepNestingIsRefusedBeforeItIsBuilt) {
    // The brackets balance, so depth is the one thing wrong with this text.
    std::string deep = std::string(50000, '[') + std::string(50000, ']');
    std::string error;
    EXPECT_FALSE(Json::Parse(deep, &error));
    EXPECT_NE(error.find("nest deeper than 256 levels"), std::string::npos) << error;
    // DataFiles::Parse puts the given name and "not valid JSON" in front of the parser's own
    // reason.
    const std::string refused = DataErrorOf([&] { DataFiles::Parse(deep, "data/deep.json"); });
    EXPECT_NE(refused.find("data/deep.json: not valid JSON: arrays and objects nest deeper"),
              std::string::npos)
        << refused;
    // The limit itself is accepted; brackets inside strings (escaped quotes too) do not count.
    std::string atLimit = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::Parse(atLimit));
    EXPECT_FALSE(Json::Parse("[" + atLimit + "]"));
    // The parsed text begins [ " \" and then has 1000 open brackets. A depth count that took the
    // escaped quote for the string's end would count them all and refuse it.
    EXPECT_TRUE(Json::Parse("[\"\\\"" + std::string(1000, '[') + "\"]"));
}

TEST(FormatFixed, RoundsHalvesAwayFromZeroWithCultureSeparator) {
    // 1.25 and 2.5 are exact in binary and so true ties, where rounding to even would give 1.2 and
    // 2. 999.96 carries into a new digit, and -0.04 rounds to zero and must lose its sign.
    struct Case {
        double v;
        int decimals;
        const char* point;
        const char* comma;
    } cases[] = {
        {1.25, 1, "1.3", "1,3"}, {-1.25, 1, "-1.3", "-1,3"},      {2.5, 0, "3", "3"},
        {0.05, 1, "0.1", "0,1"}, {999.96, 1, "1000.0", "1000,0"}, {-0.04, 1, "0.0", "0,0"},
        {1.05, 1, "1.1", "1,1"},
    };
    TestServices services;
    for (auto& c : cases) {
        // Both cultures are set in every pass, so neither check depends on what was current
        // before.
        Culture::SetCurrent(Culture::Invariant());
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.point) << c.v;
        Culture::SetCurrent(Culture::DecimalComma());
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.comma) << c.v;
    }
}

TEST(LogAndActionList, SubscribersAndSnapshots) {
    Log log;
    log.SetEcho(false);
    std::vector<std::string> got;
    int id = log.Subscribe([&](LogType t, const std::string& m, const std::string&) {
        got.push_back(std::string(ToString(t)) + ":" + m);
    });
    log.Write(LogType::Warning, "w");
    log.Write(LogType::Exception, "boom", "at x");
    log.Unsubscribe(id);
    log.Write(LogType::Error, "unseen");
    // The message written after Unsubscribe is absent, and the two before it stand in the order of
    // writing.
    EXPECT_EQ(got, (std::vector<std::string>{"Warning:w", "Exception:boom"}));

    ActionList<int> list;
    int sum = 0, selfId = 0;
    // selfId is captured by reference because Add returns the id only after the callback has been
    // built.
    selfId = list.Add([&](int v) {
        sum += v;
        list.Remove(selfId); // removing itself during invoke affects the next invoke only
    });
    list.Add([&](int v) { sum += 10 * v; });
    list.Invoke(1);
    list.Invoke(1);
    // The first Invoke runs both callbacks, 1 + 10, although the first one removes itself
    // meanwhile; the second Invoke runs just the remaining one, 10, for 21 in all.
    EXPECT_EQ(sum, 1 + 10 + 10);
}

/*
 * Checks the JSON text written for records, the values read back from it, and the messages given
 * when a text does not fit the record. Each record lists its members in a Visit template, and
 * ToJson and FromJson are both run on those records, so one list fixes the names and order for
 * both directions. The round-trip tests compare whole records or lists, while the refusals run
 * through one parameterized body fed by a table of bad texts.
 */
#include "platform/storage/RecordSerializer.h"
#include <gtest/gtest.h>

using platform::FromJson;
using platform::ToJson;

namespace {

// Stays an aggregate so that tests can write {id, count, level}; the defaulted comparison also
// lets the records that contain it be compared whole.
struct Unit {
    int id = 0, count = 0, level = 0;
    template <class V>
    void Visit(V& v) {
        v("id", id);
        v("count", count);
        v("level", level);
    }
    bool operator==(const Unit&) const = default;
};

// Members declared out of alphabetical order, so that a sorted writer would show.
struct Everything {
    // The quote has to come out escaped, while the two UTF-8 bytes of the accented letter pass
    // through as they are.
    std::string zName = "quote \" and \xC3\xA9";
    // Too large for 32 bits, so narrowing anywhere on the way would change the text.
    int64_t big = 5000000000;
    int negative = -12;
    // Must be written from its float value: widened to double first, its shortest text would be
    // 0.10000000149011612 instead of 0.1.
    float tenth = 0.1f;
    double precise = 0.1;
    bool flag = true;
    Unit unit{1, 2, 3};
    std::vector<int> ints{4, -1, -1};
    std::vector<float> floats{0.5f, 2.0f};
    std::vector<std::string> names{"a", ""};
    // std::vector<bool> hands out proxies, not bool references, so its elements cannot be visited
    // the way those of other vectors are.
    std::vector<bool> flags{true, false};
    std::vector<Unit> units{{0, 3, 1}, {1, 0, 0}};
    // The empty middle row must survive as [] and not be dropped.
    std::vector<std::vector<int>> grid{{1}, {}, {2, 3}};
    std::array<int, 2> pair{7, 8};
    template <class V>
    void Visit(V& v) {
        v("zName", zName);
        v("big", big);
        v("negative", negative);
        v("tenth", tenth);
        v("precise", precise);
        v("flag", flag);
        v("unit", unit);
        v("ints", ints);
        v("floats", floats);
        v("names", names);
        v("flags", flags);
        v("units", units);
        v("grid", grid);
        v("pair", pair);
    }
    bool operator==(const Everything&) const = default;
};

// Target for the refusals: a list of records for nested paths, an array of fixed length, and an
// unsigned byte whose range is easy to leave.
struct Holder {
    std::vector<Unit> units;
    std::array<int, 2> pair{};
    uint8_t small = 0;
    template <class V>
    void Visit(V& v) {
        v("units", units);
        v("pair", pair);
        v("small", small);
    }
};

} // namespace

TEST(RecordSerializer, WritesCompactTextInDeclarationOrder) {
    EXPECT_EQ(ToJson(Unit{0, 3, 1}), R"({"id":0,"count":3,"level":1})");
    // Whole-valued reals keep their fraction, so 2.0f gives 2.0 and not 2.
    EXPECT_EQ(ToJson(Everything{}),
              R"({"zName":"quote \" and é","big":5000000000,"negative":-12,"tenth":0.1,"precise":0.1,)"
              R"("flag":true,"unit":{"id":1,"count":2,"level":3},"ints":[4,-1,-1],"floats":[0.5,2.0],)"
              R"("names":["a",""],"flags":[true,false],"units":[{"id":0,"count":3,"level":1},)"
              R"({"id":1,"count":0,"level":0}],"grid":[[1],[],[2,3]],"pair":[7,8]})");
}

TEST(RecordSerializer, ReadsBackWhatItWrote) {
    // Both records start from the same defaults, so a member the reader skipped would go unnoticed
    // unless its value is changed in one of them first.
    Everything original;
    original.big = -9000000000;
    // One third has no short decimal form, so the text needs enough digits to give back the same
    // float.
    original.tenth = 1.0f / 3.0f;
    // Makes three units against the two already in the target, so reading has to lengthen that
    // list; the empty grid below likewise has to remove the target's three rows.
    original.units.push_back({9, 8, 7});
    original.grid = {};
    Everything read;
    read.ints.clear();
    std::string error;
    ASSERT_TRUE(FromJson(ToJson(original), read, &error)) << error;
    EXPECT_EQ(read, original);
}

TEST(RecordSerializer, NonFiniteRealsAreWrittenAsNullAndRefused) {
    Everything e;
    // JSON has no infinity. Writing still succeeds, but the null it leaves is refused on reading,
    // so such a value is not silently turned into a number.
    e.tenth = std::numeric_limits<float>::infinity();
    std::string text = ToJson(e);
    EXPECT_NE(text.find(R"("tenth":null)"), std::string::npos) << text;
    std::string error;
    EXPECT_FALSE(FromJson(text, e, &error));
    EXPECT_EQ(error, "member 'tenth': expected a number, found null");
}

namespace {
struct Floats {
    std::vector<float> list;
    template <class V>
    void Visit(V& v) {
        v("list", list);
    }
};
} // namespace

TEST(RecordSerializer, FloatsAtTheEndsOfTheirRangeReadBack) {
    // FLT_MAX is written as its shortest text, 3.4028235e+38, which lies just above FLT_MAX as a double.
    constexpr float kMax = std::numeric_limits<float>::max();
    // Negative zero equals zero under ==, so the comparison of lists below cannot notice a lost
    // sign; the check of the text does that.
    Floats floats{{kMax, -kMax, std::numeric_limits<float>::denorm_min(), -0.0f}}, back;
    std::string text = ToJson(floats);
    EXPECT_EQ(text, R"({"list":[3.4028235e+38,-3.4028235e+38,1e-45,-0.0]})");
    std::string error;
    ASSERT_TRUE(FromJson(text, back, &error)) << error;
    EXPECT_EQ(back.list, floats.list);
    // Beyond the last float's rounding range it is still refused.
    EXPECT_FALSE(FromJson(R"({"list":[3.41e38]})", back, &error));
    EXPECT_EQ(error, "member 'list[0]' holds 3.41e+38, out of range for its real kind");
}

namespace {
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The error need only occur somewhere within the full message.
struct WrongForm {
    const char* name;
    const char* text;
    const char* error;
};
} // namespace

class RecordSerializerRefuses : public testing::TestWithParam<WrongForm> {};

// Reading must be all or nothing. In the "missing" case the valid empty units list comes before
// the failure is known, yet the old unit must still be there afterwards.
TEST_P(RecordSerializerRefuses, WithAMessageAndLeavesTheRecordAlone) {
    Holder h;
    h.units = {{5, 5, 5}};
    h.pair = {1, 2};
    std::string error;
    EXPECT_FALSE(FromJson(GetParam().text, h, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // Stops the test here if the list was emptied, since the next line indexes it.
    ASSERT_EQ(h.units.size(), 1u);
    EXPECT_EQ(h.units[0], (Unit{5, 5, 5}));
    EXPECT_EQ(h.pair[1], 2);
}

// Messages carry the full path to the bad value, as in units[1].count, where the first element is
// good and the second is not. 3000000000 is refused because an int ends at 2147483647, and -1
// because small is unsigned.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordSerializerRefuses,
    testing::Values(
        WrongForm{"notJson", "garbage", "the text is not JSON"},
        WrongForm{"truncated", R"({"units":[)", "the text is not JSON"},
        WrongForm{"topLevelArray", "[1,2]", "expected an object, found an array"},
        WrongForm{"missing", R"({"units":[],"pair":[1,2]})", "member 'small' is missing"},
        WrongForm{"wrongKind", R"({"units":{},"pair":[1,2],"small":1})",
                  "member 'units': expected an array, found an object"},
        WrongForm{
            "elementKind",
            R"({"units":[{"id":1,"count":2,"level":3},{"id":1,"count":"2","level":3}],"pair":[1,2],"small":1})",
            "member 'units[1].count': expected an integer, found a string"},
        WrongForm{"realForInteger", R"({"units":[{"id":1.5,"count":2,"level":3}],"pair":[1,2],"small":1})",
                  "member 'units[0].id': expected an integer, found a number"},
        WrongForm{"intOutOfRange",
                  R"({"units":[{"id":3000000000,"count":2,"level":3}],"pair":[1,2],"small":1})",
                  "member 'units[0].id' holds 3000000000, out of range"},
        WrongForm{"negativeUnsigned", R"({"units":[],"pair":[1,2],"small":-1})",
                  "member 'small' holds -1, out of range"},
        WrongForm{"arrayLength", R"({"units":[],"pair":[1],"small":1})",
                  "member 'pair' has 1 elements, expected 2"},
        WrongForm{"unknownMember",
                  R"({"units":[{"id":1,"count":2,"level":3,"extra":0}],"pair":[1,2],"small":1})",
                  "member 'units[0].extra' is not a field of this record"},
        WrongForm{"nullElement", R"({"units":[null],"pair":[1,2],"small":1})",
                  "member 'units[0]': expected an object, found null"}),
    [](const auto& p) { return std::string(p.param.name); });

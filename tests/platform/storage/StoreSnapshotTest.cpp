#include "platform/storage/StoreSnapshot.h"
#include "platform/storage/PrefsStore.h"
#include "support/TestServices.h"
#include <cmath>
#include <gtest/gtest.h>

using platform::PrefsStore;
namespace Snapshot = platform::StoreSnapshot;

// Every value comes back as it was, whatever its bytes: keys and texts with spaces, comment marks, line
// ends, percent signs and non-ASCII bytes, an empty text, a text longer than a journal line, the ends of
// the int range, infinities and the float that needs all its digits.
TEST(StoreSnapshot, LinesRestoreEveryValueExactly) {
    PrefsStore from = PrefsStore::InMemory();
    from.SetString("CardsCardLevels", "{\"list\":[{\"id\":0,\"count\":3,\"level\":1}]}");
    from.SetString("a key # with\nodd %41 bytes \xC3\xA9", "a value # with\nodd %41 bytes \xC3\xA9\t");
    from.SetString("empty", "");
    from.SetString("long", std::string(2500, 'x') + "%" + std::string(2500, 'y'));
    from.SetInt("min", INT32_MIN);
    from.SetInt("max", INT32_MAX);
    from.SetFloat("far", INFINITY);
    from.SetFloat("near", -INFINITY);
    from.SetFloat("tenth", 0.1f);
    const auto lines = Snapshot::Lines(from);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 4000u);
        EXPECT_EQ(line.find_first_of("#\n"), std::string::npos) << line;
    }
    PrefsStore to = PrefsStore::InMemory();
    std::string error;
    ASSERT_TRUE(Snapshot::Restore(to, lines, &error)) << error;
    EXPECT_EQ(Snapshot::FirstDifference(from, "from", to, "to"), std::nullopt);
    EXPECT_EQ(to.Keys(), from.Keys());
}

// Two stores that differ are told apart at the first key in key order, with what each side holds.
TEST(StoreSnapshot, FirstDifferenceNamesTheKeyAndBothValues) {
    PrefsStore a = PrefsStore::InMemory(), b = PrefsStore::InMemory();
    a.SetString("Currency_Coins", "120");
    b.SetString("Currency_Coins", "80");
    a.SetInt("fakeLevel", 2);
    b.SetInt("fakeLevel", 2);
    b.SetInt("Stat_Attack", 1);
    EXPECT_EQ(Snapshot::FirstDifference(a, "the journal", b, "here"),
              "key 'Currency_Coins' holds \"120\" in the journal but \"80\" in here");
    b.SetString("Currency_Coins", "120");
    EXPECT_EQ(Snapshot::FirstDifference(a, "the journal", b, "here"),
              "key 'Stat_Attack' holds nothing in the journal but the whole number 1 in here");
    b.SetFloat("fakeLevel", 2);
    b.DeleteKey("Stat_Attack");
    EXPECT_EQ(Snapshot::FirstDifference(a, "the journal", b, "here"),
              "key 'fakeLevel' holds the whole number 2 in the journal but the number 2 in here");
}

// A line Lines cannot have written is refused with its number, and nothing of a bad value is kept.
TEST(StoreSnapshot, RestoreRefusesLinesItCannotHaveWritten) {
    TestServices services; // a NaN refused logs
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"int fakeLevel", "not '<kind> <key> <value>'"},
        {"int fakeLevel 2 3", "not '<kind> <key> <value>'"},
        {"int fakeLevel x", "not a value of its kind"},
        {"int fakeLevel 9999999999", "not a value of its kind"},
        {"float volume nan", "not a value of its kind"},
        {"text key %4", "a broken % escape"},
        {"text key %G1", "a broken % escape"},
        {"blob key 1", "no kind 'blob'"},
    };
    for (const auto& c : cases) {
        PrefsStore store = PrefsStore::InMemory();
        std::string error;
        EXPECT_FALSE(Snapshot::Restore(store, {"int ok 1", c.line}, &error)) << c.line;
        EXPECT_NE(error.find("save data line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << ": " << error;
    }
    PrefsStore store = PrefsStore::InMemory();
    std::string error;
    EXPECT_FALSE(Snapshot::Restore(store, {"int k 1", "float k 2"}, &error));
    EXPECT_NE(error.find("key 'k' appears twice"), std::string::npos) << error;
}

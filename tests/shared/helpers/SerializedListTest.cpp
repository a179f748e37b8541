/*
 * Exercises saving and loading of SerializedList through a PrefsStore, and the fixed-length
 * SerializedArray beside it. A list is stored as a JSON object with one member, list, and Load
 * gives the wrapper a newly read vector. A value that cannot be read yields an empty list, a
 * logged error and a copy under a .corrupt key, while a list that could not be read back is
 * refused by Save and leaves the key alone. The fixture gives each test its own in-memory store
 * and collects the errors, so both the stored text and the report can be checked.
 */
#include "shared/helpers/SerializedList.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "shared/helpers/SerializedArray.h"
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using Keldo::Helpers::SerializedArray;
using Keldo::Helpers::SerializedList;
using platform::PrefsStore;

namespace {

// Stands for the card save unit.
struct SaveUnit {
    int id = 0, count = 0, level = 0;
    template <class V>
    void Visit(V& v) {
        // These names become the JSON member names, and their order here is the order in the
        // stored text. The same function serves reading and writing.
        v("id", id);
        v("count", count);
        v("level", level);
    }
    bool operator==(const SaveUnit&) const = default;
};

// An empty store of the test's own, attached to an engine of its own; errors logged meanwhile are kept.
class SerializedListTest : public testing::Test {
protected:
    PrefsStore store = PrefsStore::InMemory();
    // Declared after store, whose address it takes, so it is built later and destroyed first.
    platform::Engine engine{{1, false, &store}};
    std::vector<std::string> errors;
    int logId = 0;

    void SetUp() override {
        logId = platform::Log::Current().Subscribe(
            [this](platform::LogType t, const std::string& m, const std::string&) {
                if (t == platform::LogType::Error) errors.push_back(m);
            });
    }
    // The subscriber captures this, so it has to go before the fixture does.
    void TearDown() override { platform::Log::Current().Unsubscribe(logId); }
};

} // namespace

TEST_F(SerializedListTest, EmptyListIsStoredAsAnEmptyArray) {
    SerializedList<int> list;
    list.Save("DeckEquippedCards");
    EXPECT_EQ(store.GetString("DeckEquippedCards"), R"({"list":[]})");
}

TEST_F(SerializedListTest, KeyNeverWrittenLoadsEmptyWithoutComplaint) {
    SerializedList<int> list;
    // Something for Load to discard: a missing key must empty the list, not leave the old
    // contents.
    list.Add(1);
    list.Load("never");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(SerializedListTest, IntListKeepsPlainIntegers) {
    SerializedList<int> equipped;
    // -1 comes twice to show that neither negative values nor duplicates are dropped.
    for (int id : {4, -1, -1})
        equipped.Add(id);
    equipped.Save("DeckEquippedCards");
    EXPECT_EQ(store.GetString("DeckEquippedCards"), R"({"list":[4,-1,-1]})");

    SerializedList<int> read;
    read.Load("DeckEquippedCards");
    EXPECT_EQ(read.list(), (std::vector<int>{4, -1, -1}));
}

TEST_F(SerializedListTest, SaveUnitsKeepTheirFieldsAndOrder) {
    SerializedList<SaveUnit> levels;
    levels.Add({0, 3, 1});
    levels.Add({1, 0, 0});
    levels.Add({7, 12, 4});
    SerializedList<SaveUnit>::SaveStatic(levels, "DeckCardLevels");
    EXPECT_EQ(
        store.GetString("DeckCardLevels"),
        R"({"list":[{"id":0,"count":3,"level":1},{"id":1,"count":0,"level":0},{"id":7,"count":12,"level":4}]})");

    SerializedList<SaveUnit> read;
    SerializedList<SaveUnit>::LoadStatic(read, "DeckCardLevels");
    EXPECT_EQ(read.list(), levels.list());
}

TEST_F(SerializedListTest, WrapperSharesTheListItWasBuiltFrom) {
    auto cards = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    SerializedList<int> wrapper(cards);
    wrapper.Add(3);
    wrapper[0] = 10;
    EXPECT_EQ(*cards, (std::vector<int>{10, 2, 3}));
    std::vector<int>& same = wrapper;
    EXPECT_EQ(&same, cards.get());
    // A copied wrapper points at the same vector, so adding 4 through it makes the caller's list
    // 10, 2, 3, 4.
    SerializedList<int> copy = wrapper;
    copy.Add(4);
    EXPECT_EQ(cards->size(), 4u);

    // Load gives the wrapper the list it read; the caller's list stays as it was.
    store.SetString("k", R"({"list":[5]})");
    wrapper.Load("k");
    EXPECT_EQ(wrapper.list(), std::vector<int>{5});
    EXPECT_EQ(cards->size(), 4u);
}

TEST_F(SerializedListTest, IndexOutsideTheListThrowsAndChangesNothing) {
    SerializedList<int> list;
    list.Add(1);
    // With one element, index 1 is the first past the end. A negative index has to be refused too,
    // not turned into a large unsigned one.
    EXPECT_THROW(list[1], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    const SerializedList<int>& view = list;
    EXPECT_THROW(view[1], std::out_of_range);
    EXPECT_EQ(list.list(), std::vector<int>{1});

    SerializedArray<int> array(2);
    EXPECT_THROW(array[2], std::out_of_range);
    EXPECT_THROW(array[-1], std::out_of_range);
}

namespace {
struct Unreadable {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(PrefsStore&)> put; // puts the bad value under "DeckCardLevels"
};
} // namespace

class SerializedListUnreadable : public SerializedListTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(SerializedListUnreadable, LoadsEmptyLogsAndKeepsTheValueTwice) {
    GetParam().put(store);
    const auto kind = store.KindOf("DeckCardLevels");
    // The value is text in some cases and an integer in another, so both getters are sampled and
    // both must answer the same after the load.
    const std::string before = store.GetString("DeckCardLevels");
    const int beforeInt = store.GetInt("DeckCardLevels");

    SerializedList<SaveUnit> levels;
    levels.Add({1, 1, 1});
    levels.Load("DeckCardLevels");
    EXPECT_EQ(levels.Count(), 0);
    // ASSERT rather than EXPECT, because errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'DeckCardLevels'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'DeckCardLevels.corrupt'"), std::string::npos) << errors[0];

    // The key keeps its value, and the backup holds the same.
    EXPECT_EQ(store.KindOf("DeckCardLevels"), kind);
    EXPECT_EQ(store.GetString("DeckCardLevels"), before);
    EXPECT_EQ(store.GetInt("DeckCardLevels"), beforeInt);
    EXPECT_EQ(store.KindOf("DeckCardLevels.corrupt"), kind);
    EXPECT_EQ(store.GetString("DeckCardLevels.corrupt"), before);
    EXPECT_EQ(store.GetInt("DeckCardLevels.corrupt"), beforeInt);

    // The game saves over the key later; the backup still has the old value.
    levels.Save("DeckCardLevels");
    EXPECT_EQ(store.GetString("DeckCardLevels.corrupt"), before);
    EXPECT_EQ(store.GetInt("DeckCardLevels.corrupt"), beforeInt);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SerializedListUnreadable,
    testing::Values(
        Unreadable{"notJson", [](PrefsStore& s) { s.SetString("DeckCardLevels", "{\"list\":[{\"id\""); }},
        Unreadable{"empty", [](PrefsStore& s) { s.SetString("DeckCardLevels", ""); }},
        Unreadable{"bareArray", [](PrefsStore& s) { s.SetString("DeckCardLevels", "[1,2]"); }},
        Unreadable{"otherMember", [](PrefsStore& s) { s.SetString("DeckCardLevels", R"({"lst":[]})"); }},
        Unreadable{"wrongElement",
                   [](PrefsStore& s) {
                       // Here count is a string. One wrong member in one element makes the whole
                       // list unreadable.
                       s.SetString("DeckCardLevels", R"({"list":[{"id":0,"count":"3","level":1}]})");
                   }},
        Unreadable{"intValue", [](PrefsStore& s) { s.SetInt("DeckCardLevels", 42); }}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {
struct Slot {
    // Infinite by default, so a Slot made from empty braces already cannot be saved.
    double weight = std::numeric_limits<double>::infinity();
    template <class V>
    void Visit(V& v) {
        v("weight", weight);
    }
};
} // namespace

TEST_F(SerializedListTest, AListThatCouldNotBeReadBackIsNotSaved) {
    struct Case {
        const char* name;
        std::function<bool()> save;
        // A part of the expected message, searched for within the logged one.
        const char* error;
    } cases[] = {
        {"invalid UTF-8",
         [] {
             SerializedList<std::string> names;
             names.Add("ok");
             // 0xE9 opens a three-byte UTF-8 sequence, but the string ends right after it.
             names.Add("caf\xe9");
             return names.Save("Names");
         },
         "not saving the list under 'Names': a string is not valid UTF-8"},
        {"NaN",
         [] {
             SerializedList<float> speeds;
             speeds.Add(1);
             // JSON has no number for NaN. The bad value is the second element, hence list[1] in
             // the message.
             speeds.Add(std::numeric_limits<float>::quiet_NaN());
             return speeds.Save("Names");
         },
         "not saving the list under 'Names': member 'list[1]' is not a finite number"},
        {"infinity in a record",
         [] {
             SerializedList<Slot> slots;
             slots.Add({});
             return SerializedList<Slot>::SaveStatic(slots, "Names");
         },
         "member 'list[0].weight' is not a finite number"},
    };
    for (const Case& c : cases) {
        store.SetString("Names", R"({"list":["before"]})");
        errors.clear();
        // Starts true, so the check below can pass only if the save itself returned false.
        bool saved = true;
        EXPECT_NO_THROW(saved = c.save()) << c.name;
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(store.GetString("Names"), R"({"list":["before"]})") << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(SerializedListTest, DeepNestingLoadsEmptyAndIsCopiedAside) {
    // The brackets balance, so this is well-formed JSON and its depth alone gets it refused.
    // Reading 50000 levels by plain recursion could exhaust the stack.
    const std::string deep = "{\"list\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
    store.SetString("Levels", deep);
    SerializedList<int> levels;
    levels.Load("Levels");
    EXPECT_EQ(levels.Count(), 0);
    EXPECT_EQ(store.GetString("Levels.corrupt"), deep);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nest deeper than"), std::string::npos) << errors[0];
}

TEST_F(SerializedListTest, AnExistingDifferentBackupIsNeverOverwritten) {
    store.SetString("k", "first bad text");
    // Different text already holds the first backup name, so the copy has to move on to
    // k.corrupt2.
    store.SetString("k.corrupt", "older backup");
    SerializedList<int> list;
    list.Load("k");
    EXPECT_EQ(store.GetString("k.corrupt"), "older backup");
    EXPECT_EQ(store.GetString("k.corrupt2"), "first bad text");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'k.corrupt2'"), std::string::npos) << errors[0];

    // Loading the same bad text again reuses its backup instead of making another.
    list.Load("k");
    // Two loads leave three keys. A backup made per load would have added a fourth.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"k", "k.corrupt", "k.corrupt2"}));
    EXPECT_NE(errors.back().find("'k.corrupt2'"), std::string::npos) << errors.back();
}

namespace {
struct NeededCards {
    // Every array level is wrapped in an object with its own array member, which is why the
    // authored text below nests array inside array.
    SerializedArray<SerializedArray<int>> needed;
    template <class V>
    void Visit(V& v) {
        v("needed", needed);
    }
};
} // namespace

TEST_F(SerializedListTest, ArrayHasItsLengthOfDefaultsAndReadsAuthoredText) {
    SerializedArray<int> array(3);
    EXPECT_EQ(array.Length(), 3);
    EXPECT_EQ(array.array(), (std::vector<int>{0, 0, 0}));
    array[1] = 5;
    // The implicit conversion to a vector shows the 5 written through the index operator.
    const std::vector<int>& wrapped = array;
    EXPECT_EQ(wrapped[1], 5);
    EXPECT_EQ(SerializedArray<int>().Length(), 0);

    // The card table: an array of arrays, authored as JSON.
    NeededCards table;
    std::string error;
    ASSERT_TRUE(platform::FromJson(R"({"needed":{"array":[{"array":[2,4]},{"array":[]}]}})", table, &error))
        << error;
    ASSERT_EQ(table.needed.Length(), 2);
    EXPECT_EQ(table.needed[0].array(), (std::vector<int>{2, 4}));
    EXPECT_EQ(table.needed[1].Length(), 0);
    // The text names the element type and leaves out the length and the values.
    EXPECT_EQ(array.ToString(), "int[]");
}

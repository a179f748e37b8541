/*
 * Pins down how SaveLoadManager maps game progress onto stored keys: the key names, the kind of
 * each value, the defaults and the limits. The manager's calls take no store, so they reach the
 * one that the fixture hands to its engine, and the tests look at that same store directly to see
 * what a call left there. One table-driven test covers the plain write and read-back of each
 * operation. The tests after it cover an empty store, values put into the store behind the
 * manager's back, and writes that the store refuses. Warnings are gathered through a log
 * subscription that lasts as long as one test.
 */
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

using platform::PrefsStore;
using Slm = SaveLoadManager;

namespace {

// Each test gets an empty store of its own, attached to an engine of its own, and sees the warnings logged.
class SaveLoadManagerTest : public testing::Test {
protected:
    // Must stay above the engine, which takes its address: members are built in the order they are
    // declared and destroyed in reverse, so the store outlives the engine that points to it.
    PrefsStore store = PrefsStore::InMemory();
    platform::Engine engine{{1, false, &store}};
    std::vector<std::string> warnings;
    // Handle of the log subscription, kept from SetUp so that TearDown can end exactly that one.
    int logId = 0;

    void SetUp() override {
        // The callback holds this fixture's address, so the subscription has to end in TearDown,
        // before the fixture is destroyed; otherwise a later message would write into a dead
        // vector.
        logId = platform::Log::Current().Subscribe(
            [this](platform::LogType t, const std::string& m, const std::string&) {
                if (t == platform::LogType::Warning) warnings.push_back(m);
            });
    }
    void TearDown() override { platform::Log::Current().Unsubscribe(logId); }
};

using Value = std::variant<int, float, std::string>;

// A key with the value expected under it. Comparing two Values also compares which alternative
// they hold, so the literal's type matters: int 5 is not equal to 5.0f, and 64-bit numbers are
// listed as std::string because they are stored as text.
struct Stored {
    std::string key;
    Value value;
};

// One operation of the schema: what it writes, where it must land, and a read-back through the getter.
struct KeyCase {
    // Shown by SCOPED_TRACE, so that a failure inside the shared loop tells which row it came
    // from.
    const char* name;
    std::function<bool()> write; // true: reported committed
    // Has to be complete: the test compares the store's whole key list with these keys, so a key
    // left out here fails just like a wrong one.
    std::vector<Stored> stored;
    // May be null, as in the rows that reset levels to zero; the test then checks the stored
    // values alone.
    std::function<bool()> readBack;
};

// Puts the kind before the value, so a mismatch of kind alone is readable, such as "int 5" against
// "float 5.000000". The last line needs no check, because int and float have been ruled out by
// then.
std::string Describe(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "text \"" + std::get<std::string>(v) + "\"";
}

// Asks for the kind first and then uses the getter of that kind. An absent key therefore gives
// nullopt instead of a getter's default, and a value stored with the wrong kind shows up as a
// mismatch.
std::optional<Value> Read(const PrefsStore& s, const std::string& key) {
    auto kind = s.KindOf(key);
    if (!kind) return std::nullopt;
    switch (*kind) {
    case PrefsStore::Kind::Int:
        return s.GetInt(key);
    case PrefsStore::Kind::Float:
        return s.GetFloat(key);
    case PrefsStore::Kind::String:
        return s.GetString(key);
    }
    // Reached only for a kind outside the three cases; it gives every path a return value.
    return std::nullopt;
}

// First part of the card keys. The manager's suffix is joined to it, and the manager then adds its
// own endings, which gives for example "DeckBoughtCardscount".
const std::string kDeck = "Deck";

// Building the table writes nothing; each row's calls run only when the test invokes them, against
// the store as it is at that moment. Some read-backs also query a neighbouring key, to show that
// two similar flags or names do not share one.
std::vector<KeyCase> KeyCases() {
    return {
        {"lastPlayedLevel",
         [] { return Slm::SetLastPlayedLevel(4); },
         {{"lastPlayedLevel", 4}},
         [] { return Slm::GetLastPlayedLevel() == 4; }},
        {"fakeLevel",
         [] { return Slm::IncreaseFakeLevel(); },
         {{"fakeLevel", 2}},
         [] { return Slm::GetFakeLevel() == 2; }},
        {"incremental",
         [] { return Slm::IncreaseIncrementalLevel(2); },
         {{"incremental3", 1}},
         [] { return Slm::GetIncrementalLevel(2) == 1; }},
        {"incrementalZero",
         [] { return Slm::IncrementalLevelZero(); },
         {{"incremental1", 0}, {"incremental2", 0}, {"incremental3", 0}},
         nullptr},
        {"gateZero", [] { return Slm::GateLevelZero(); }, {{"incremental1", 0}}, nullptr},
        {"soundVolume",
         [] { return Slm::SetSoundVolume(0.25f); },
         {{"soundVolume", 0.25f}},
         [] { return Slm::GetSoundVolume() == 0.25f; }},
        {"haptic",
         [] { return Slm::SetHapticState(0); },
         {{"hapticState", 0}},
         [] { return !Slm::GetHapticState(); }},
        {"notification",
         [] { return Slm::SetNotificationState(0); },
         {{"notificationState", 0}},
         [] { return !Slm::GetNotificationState() && Slm::GetHapticState(); }},
        {"tutorial",
         [] { return Slm::SetTutorialShowed(); },
         {{"Tutorial", 1}},
         [] { return !Slm::IsTutorialShowed(); }},
        {"trenchTutorial",
         [] { return Slm::SetTrenchTutorialShowed(); },
         {{"TrenchTutorial", 1}},
         [] { return !Slm::IsTrenchTutorialShowed(); }},
        {"tutorialMenu",
         [] { return Slm::SetTutorialMenuShowed(); },
         {{"TutorialMenu", 1}},
         [] { return !Slm::IsTutorialMenuShowed(); }},
        {"menuTrigger",
         [] { return Slm::SetTutorial_MenuTrigger(1); },
         {{"MenuTrigger", 1}},
         [] { return Slm::IsTutorial_MenuTriggerShowed(); }},
        {"tutorialState",
         [] { return Slm::SetTutorialState(3); },
         {{"TutorialState", 3}},
         [] { return Slm::GetTutorialState() == 3; }},
        {"level1Card",
         [] { return Slm::SetLevel1ForcelyCard(); },
         {{"Level1ForcelyCard", 1}},
         [] { return !Slm::GetLevel1ForcelyCard() && Slm::GetLevel2ForcelyCard(); }},
        {"level2Card",
         [] { return Slm::SetLevel2ForcelyCard(); },
         {{"Level2ForcelyCard", 1}},
         [] { return !Slm::GetLevel2ForcelyCard() && Slm::GetLevel4ForcelyCard(); }},
        {"level4Card",
         [] { return Slm::SetLevel4ForcelyCard(); },
         {{"Level4ForcelyCard", 1}},
         [] { return !Slm::GetLevel4ForcelyCard() && Slm::GetLevel1ForcelyCard(); }},
        {"tutorialInt",
         [] { return Slm::SetTutorial(6); },
         {{"_tutorial", 6}},
         [] { return Slm::GetTutorial() == 6; }},
        {"tutorialNamed",
         [] { return Slm::SetTutorial("shop", true); },
         {{"_tutorialshop", 1}},
         [] { return Slm::GetTutorial("shop") && !Slm::GetTutorial("other"); }},
        {"currency",
         [] { return Slm::SetCurrency("Gem", -5000000000); },
         {{"Currency_Gem", std::string("-5000000000")}},
         [] { return Slm::GetCurrency("Gem") == -5000000000 && Slm::GetCurrency("Coins") == 0; }},
        {"stat",
         [] { return Slm::SetStat("Attack", 2); },
         {{"Stat_Attack", 2}},
         [] { return Slm::GetStat("Attack") == 2; }},
        {"buff",
         [] { return Slm::SetBuff("speed", 3); },
         {{"Buff_speed", 3}},
         [] { return Slm::GetBuff("speed") == 3; }},
        {"rewardIndexCoins",
         [] { return Slm::IncreaseRewardIndex(CurrencyTypes::Coins); },
         {{"CoinsRewardIndex", 1}},
         [] {
             // Coins has moved to 1 while Gem still reads 0, so the counters are kept apart by
             // currency type.
             return Slm::GetRewardIndex(CurrencyTypes::Coins) == 1 &&
                    Slm::GetRewardIndex(CurrencyTypes::Gem) == 0;
         }},
        {"rewardIndexCubes",
         [] { return Slm::IncreaseRewardIndex(CurrencyTypes::Cubes); },
         {{"CubesRewardIndex", 1}},
         [] { return Slm::GetRewardIndex(CurrencyTypes::Cubes) == 1; }},
        {"purchasable",
         [] { return Slm::SetPurchasable(7, 2, 9000000000); },
         {{"_purchasable_7", 2}, {"_purchasablePrice_7", std::string("9000000000")}},
         [] { return Slm::GetPurchasable(7).level == 2 && Slm::GetPurchasable(7).price == 9000000000; }},
        {"purchaseUnit",
         [] { return Slm::SetPurchaseUnit("crate", 5); },
         {{"_purchaseUnit_crate", 5}},
         [] { return Slm::GetPurchaseUnit("crate") == 5; }},
        {"unlocked",
         [] { return Slm::SetUnlocked("door"); },
         {{"is_object_unlocked_door", 1}},
         [] { return Slm::IsUnlocked("door") && !Slm::IsUnlocked("gate"); }},
        {"cardCounter",
         [] { return Slm::SetCardCounter(kDeck + Slm::boughtCards, 4, 2); },
         {{"DeckBoughtCardscount", 4}, {"DeckBoughtCardslevel", 2}},
         [] {
             // Both numbers come back through the same joined name: 4 from the key ending in
             // "count" and 2 from the key ending in "level".
             return Slm::GetCardCounter(kDeck + Slm::boughtCards).count == 4 &&
                    Slm::GetCardCounter(kDeck + Slm::boughtCards).level == 2;
         }},
        {"cardRewarded",
         [] { return Slm::SetCardWatchedRewardedCount(kDeck + Slm::watchedRewardedForCards, 5); },
         {{"_watchedRewardedFor_DeckWatchedRewardedForCards", 5}},
         [] { return Slm::GetCardWatchedRewardedCount(kDeck + Slm::watchedRewardedForCards) == 5; }},
        {"quest",
         [] { return Slm::SetQuestItem("kill", 7.5f, 3, false); },
         {{"_quest_kill_amount", 7.5f}, {"_quest_kill_level", 3}},
         [] {
             return Slm::GetQuestItem("kill", false).amount == 7.5f &&
                    Slm::GetQuestItem("kill", false).level == 3;
         }},
        {"dailyQuest",
         [] { return Slm::SetQuestItem("kill", 5, 2, true); },
         {{"daily_quest_kill_amount", 5.0f}},
         [] {
             // The level 2 passed to the daily write is not stored. The level reads 0 because a
             // daily quest takes it from the plain quest's key, which is absent in this row.
             return Slm::GetQuestItem("kill", true).amount == 5 && Slm::GetQuestItem("kill", true).level == 0;
         }},
        {"questCompleted",
         [] { return Slm::SetQuestIsCompleted(3, true, false); },
         {{"quest_3", 1}},
         [] { return Slm::IsQuestCompleted(3, false) && !Slm::IsQuestCompleted(3, true); }},
        {"bonusQuestCompleted",
         [] { return Slm::SetQuestIsCompleted(12, false, true); },
         {{"bonus_quest_12", 0}},
         [] { return !Slm::IsQuestCompleted(12, true); }},
        {"time",
         [] { return Slm::SetTime(1700000000123, "chest"); },
         {{"_chest_time", std::string("1700000000123")}},
         [] { return Slm::GetTime("chest") == 1700000000123; }},
        {"day",
         [] { return Slm::SetDay(4, "gift"); },
         {{"_dayCountgift", 4}},
         [] { return Slm::GetDay("gift") == 4; }},
        {"raid",
         [] { return Slm::SetRaid("north", 1, 2, 3); },
         {{"northcountRaid", 1}, {"northrewcountRaid", 2}, {"northlevelRaid", 3}},
         [] {
             auto r = Slm::GetRaid("north");
             return r.count == 1 && r.rewCount == 2 && r.level == 3;
         }},
        {"hp", [] { return Slm::SetHP(2.5f); }, {{"_hp", 2.5f}}, [] { return Slm::GetHP() == 2.5f; }},
        {"autoMerge",
         [] { return Slm::SetAutoMerge(true); },
         {{"autoMerge", 1}},
         [] { return Slm::GetAutoMerge(); }},
        {"playerStats",
         [] { return Slm::SetPlayerStats(3, 1.5f); },
         {{"playerLevel", 3}, {"playerXP", 1.5f}},
         [] {
             // Both variables start at values other than the expected 3 and 1.5, so the row passes
             // only if GetStats fills them in.
             int level = 0;
             float xp = 0;
             Slm::GetStats(level, xp);
             return level == 3 && xp == 1.5f;
         }},
        {"wave", [] { return Slm::SetWave(2); }, {{"_wave", 2}}, [] { return Slm::GetWave() == 2; }},
        {"level", [] { return Slm::SetLevel(5); }, {{"_level", 5}}, [] { return Slm::GetLevel() == 5; }},
        {"interstitial",
         [] { return Slm::SetLastInterstitialTime(30.5f); },
         {{"lastInterstitialTime", 30.5f}},
         [] { return Slm::GetLastInterstitialTime() == 30.5f; }},
        {"rateUs",
         [] { return Slm::SetRateUsShowed(); },
         {{"rateUs", 1}},
         [] { return Slm::IsRateUsShowed(); }},
        {"nextDay",
         [] {
             // The order is year, month, day, so 2024 lands in next_year, 3 in next_month and 9 in
             // next_day.
             return Slm::SetNextDay({2024, 3, 9});
         },
         {{"next_day", 9}, {"next_month", 3}, {"next_year", 2024}},
         [] {
             // GetNextDay returns an optional; an empty one compares unequal to any date, so a
             // lost date fails here without being dereferenced.
             return Slm::GetNextDay() == Slm::Date{2024, 3, 9};
         }},
        {"pvpReward",
         [] { return Slm::SetPvpRewardCount(0); },
         {{"pvpRewardCount", 0}},
         [] { return Slm::GetPvpRewardCount() == 0; }},
    };
}

} // namespace

// Every write lands under exactly the listed keys, with the listed kind and value, and reads back.
TEST_F(SaveLoadManagerTest, EachOperationUsesItsKeys) {
    for (const auto& c : KeyCases()) {
        SCOPED_TRACE(c.name);
        // Rows share one store. Without this, keys of earlier rows would appear in the key
        // comparison, and read-backs that expect a default could find an old value.
        store.DeleteAll();
        EXPECT_TRUE(c.write());
        std::vector<std::string> expectedKeys;
        for (const auto& s : c.stored) {
            expectedKeys.push_back(s.key);
            auto found = Read(store, s.key);
            // An ASSERT rather than an EXPECT because the next check dereferences the result. On
            // failure it leaves the whole test, so later rows do not run.
            ASSERT_TRUE(found) << "nothing under '" << s.key << "'";
            EXPECT_EQ(*found, s.value)
                << "'" << s.key << "' holds " << Describe(*found) << ", expected " << Describe(s.value);
        }
        // The table lists keys in reading order, while the comparison needs them sorted. For the
        // purchasable row "_purchasablePrice_7" moves ahead of "_purchasable_7", since 'P' sorts
        // before '_'.
        std::sort(expectedKeys.begin(), expectedKeys.end());
        // Catches keys the operation wrote without the row listing them, which the loop above
        // cannot notice.
        EXPECT_EQ(store.Keys(), expectedKeys);
        // Calling an empty std::function throws, so rows without a read-back are skipped.
        if (c.readBack) {
            EXPECT_TRUE(c.readBack());
        }
    }
}

// Fixes what each getter answers when its key is absent. The defaults are not uniform: displayed
// levels start at 1, counters at 0, and several values use -1, which keeps "never stored" apart
// from a stored 0.
TEST_F(SaveLoadManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(Slm::GetLastPlayedLevel(), 1);
    EXPECT_EQ(Slm::GetFakeLevel(), 1);
    EXPECT_EQ(Slm::GetSoundVolume(), 1.0f);
    EXPECT_TRUE(Slm::GetHapticState());
    EXPECT_TRUE(Slm::GetNotificationState());
    // Despite the name, true means the tutorial is still to be shown; it turns false once 1 is
    // stored. The menu trigger below works the other way round and starts false.
    EXPECT_TRUE(Slm::IsTutorialShowed());
    EXPECT_TRUE(Slm::IsTrenchTutorialShowed());
    EXPECT_TRUE(Slm::IsTutorialMenuShowed());
    EXPECT_FALSE(Slm::IsTutorial_MenuTriggerShowed());
    EXPECT_EQ(Slm::GetTutorialState(), 0);
    for (const char* c : {"Coins", "Gem", "Diamond", "Cubes"})
        EXPECT_EQ(Slm::GetCurrency(c), 0) << c;
    EXPECT_EQ(Slm::GetIncrementalLevel(0), 0);
    EXPECT_TRUE(Slm::GetLevel1ForcelyCard());
    EXPECT_EQ(Slm::GetTime("any"), -1);
    EXPECT_EQ(Slm::GetDay("any"), -1);
    auto raid = Slm::GetRaid("any");
    EXPECT_EQ(raid.count, -1);
    EXPECT_EQ(raid.rewCount, -1);
    EXPECT_EQ(raid.level, 0);
    EXPECT_EQ(Slm::GetPurchasable(1).level, 0);
    EXPECT_EQ(Slm::GetPurchasable(1).price, -1);
    EXPECT_EQ(Slm::GetHP(), -1.0f);
    EXPECT_EQ(Slm::GetPvpRewardCount(), -1);
    // The starting values 0 and -1 differ from the expected defaults 1 and 0, so the checks fail
    // if GetStats leaves either variable untouched.
    int level = 0;
    float xp = -1;
    Slm::GetStats(level, xp);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(xp, 0.0f);
    EXPECT_FALSE(Slm::GetNextDay());
    EXPECT_FALSE(Slm::IsRateUsShowed());
    EXPECT_TRUE(store.Keys().empty()); // reading never writes
    EXPECT_TRUE(warnings.empty());
}

// Progress flags count as done for the exact value 1, not for any non-zero value: 2 and -1 still
// leave the tutorial to be shown.
TEST_F(SaveLoadManagerTest, OnlyAStoredOneMarksATutorialDone) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, true}, {-1, true}};
    for (auto [stored, stillToShow] : cases) {
        // Written straight to the store because the manager's setters for these flags take no
        // value and store 1.
        for (const char* key : {"Tutorial", "TrenchTutorial", "TutorialMenu"})
            store.SetInt(key, stored);
        EXPECT_EQ(Slm::IsTutorialShowed(), stillToShow) << stored;
        EXPECT_EQ(Slm::IsTrenchTutorialShowed(), stillToShow) << stored;
        EXPECT_EQ(Slm::IsTutorialMenuShowed(), stillToShow) << stored;
    }
}

TEST_F(SaveLoadManagerTest, HapticIsOnOnlyWhenAbsentOrOne) {
    // The absent case is covered by the fresh install test; here 2 shows that a non-zero value
    // other than 1 reads as off.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}};
    for (auto [stored, on] : cases) {
        Slm::SetHapticState(stored);
        EXPECT_EQ(Slm::GetHapticState(), on) << stored;
    }
}

TEST_F(SaveLoadManagerTest, IncrementalIdsOutsideTheRangeReadZeroAndWriteNothing) {
    // Id n is stored under "incremental" followed by n + 1, so ids 3 and -1 would fall on these
    // two keys. With 9 planted there, a getter that skipped the range check would return 9 instead
    // of 0.
    store.SetInt("incremental4", 9);
    store.SetInt("incremental0", 9);
    EXPECT_EQ(Slm::GetIncrementalLevel(3), 0);
    EXPECT_EQ(Slm::GetIncrementalLevel(-1), 0);
    EXPECT_FALSE(Slm::IncreaseIncrementalLevel(3));
    EXPECT_FALSE(Slm::IncreaseIncrementalLevel(-1));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"incremental0", "incremental4"}));
    EXPECT_EQ(store.GetInt("incremental4"), 9);

    // Ids 0 and 1 now hold 2 and 1. GateLevelZero clears id 0 alone, so id 1 must still read 1
    // afterwards.
    Slm::IncreaseIncrementalLevel(0);
    Slm::IncreaseIncrementalLevel(0);
    Slm::IncreaseIncrementalLevel(1);
    EXPECT_EQ(Slm::GetIncrementalLevel(0), 2);
    EXPECT_EQ(Slm::GetIncrementalLevel(1), 1);
    Slm::GateLevelZero();
    EXPECT_EQ(Slm::GetIncrementalLevel(0), 0);
    EXPECT_EQ(Slm::GetIncrementalLevel(1), 1);
}

TEST_F(SaveLoadManagerTest, CurrencyBeyond32BitsIsStoredAsDecimalText) {
    // Larger than the 32-bit maximum of 2147483647, so it would not fit an int entry. INT64_MAX
    // below checks the upper end of the range, where the text must still parse back exactly.
    Slm::SetCurrency("Coins", 5000000000);
    EXPECT_EQ(store.GetString("Currency_Coins"), "5000000000");
    EXPECT_EQ(Slm::GetCurrency("Coins"), 5000000000);
    Slm::SetCurrency("Coins", INT64_MAX);
    EXPECT_EQ(Slm::GetCurrency("Coins"), INT64_MAX);
}

TEST_F(SaveLoadManagerTest, StoredTextThatIsNotANumberGivesTheDefaultAndAWarning) {
    // The whole text has to be a number that fits 64 bits: trailing letters, a leading space, a
    // value above INT64_MAX and a fraction are each turned down, with no partial result such as 12
    // from "12abc".
    const char* bad[] = {"12abc", "", " 5", "99999999999999999999", "1.5"};
    for (const char* text : bad) {
        // Keeps the count of two per text; otherwise warnings from earlier texts would add up.
        warnings.clear();
        store.SetString("Currency_Coins", text);
        store.SetString("_chest_time", text);
        EXPECT_EQ(Slm::GetCurrency("Coins"), 0) << text;
        EXPECT_EQ(Slm::GetTime("chest"), -1) << text;
        // Guards the indexing below. The order of the warnings follows the order of the two getter
        // calls: currency first, then time.
        ASSERT_EQ(warnings.size(), 2u) << text;
        EXPECT_NE(warnings[0].find("'Currency_Coins'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[1].find("'_chest_time'"), std::string::npos) << warnings[1];
        EXPECT_EQ(store.GetString("Currency_Coins"), text); // left as it was
    }
}

TEST_F(SaveLoadManagerTest, DailyQuestReadsItsAmountAndThePlainQuestsLevel) {
    Slm::SetQuestItem("kill", 7, 3, false);
    // Leaves the plain quest alone: the amount 5 goes to the daily key and the level 2 is dropped.
    // Reading the daily quest thus gives amount 5 with the plain quest's level 3.
    Slm::SetQuestItem("kill", 5, 2, true);
    auto daily = Slm::GetQuestItem("kill", true);
    EXPECT_EQ(daily.amount, 5.0f);
    EXPECT_EQ(daily.level, 3);
    auto plain = Slm::GetQuestItem("kill", false);
    EXPECT_EQ(plain.amount, 7.0f);
    EXPECT_EQ(plain.level, 3);

    // No plain "collect" quest was stored, so the daily one has no level to borrow and reads 0,
    // not the 2 passed in.
    Slm::SetQuestItem("collect", 5, 2, true);
    EXPECT_EQ(Slm::GetQuestItem("collect", true).level, 0);
}

TEST_F(SaveLoadManagerTest, NextDayRoundTripsAndRefusesImpossibleDates) {
    EXPECT_EQ(Slm::GetNextDay(), std::nullopt);
    // Includes a real leap day, 29 February 2024, and a year end, so the date check must accept
    // both without a warning.
    for (Slm::Date d : {Slm::Date{2024, 3, 9}, Slm::Date{2024, 2, 29}, Slm::Date{1999, 12, 31}}) {
        Slm::SetNextDay(d);
        EXPECT_EQ(Slm::GetNextDay(), d);
    }
    EXPECT_TRUE(warnings.empty());

    // In turn: 29 February in a year that is not a leap year, a thirteenth month, 31 April, and
    // year 0.
    const Slm::Date impossible[] = {{2023, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}};
    for (auto d : impossible) {
        warnings.clear();
        // A valid date, 31 December 1999, is still stored when the first of these arrives, so the
        // empty result also shows that the old date is not handed back. Setting and reading
        // together log exactly one warning.
        Slm::SetNextDay(d);
        EXPECT_EQ(Slm::GetNextDay(), std::nullopt);
        EXPECT_EQ(warnings.size(), 1u);
    }
    // A day without month and year, as a store written elsewhere might hold.
    store.DeleteAll();
    // With the day alone present the date is incomplete, and the getter returns nothing instead of
    // filling in a month and year.
    store.SetInt("next_day", 9);
    EXPECT_EQ(Slm::GetNextDay(), std::nullopt);
}

// A write the store refuses is reported to the caller, including one key of several.
TEST_F(SaveLoadManagerTest, AWriteTheStoreRefusesIsReportedFailed) {
    // Not-a-number is a float the store will not take, which makes it a simple way to provoke a
    // failed write.
    const float nan = std::nanf("");
    const std::pair<const char*, std::function<bool()>> kCases[] = {
        {"soundVolume", [nan] { return Slm::SetSoundVolume(nan); }},
        {"hp", [nan] { return Slm::SetHP(nan); }},
        {"quest", [nan] { return Slm::SetQuestItem("kill", nan, 3, false); }},
        {"playerStats", [nan] { return Slm::SetPlayerStats(4, nan); }},
        {"interstitial", [nan] { return Slm::SetLastInterstitialTime(nan); }},
    };
    // The store is not cleared between cases, so the key list checked afterwards is what all five
    // left behind. A refused value does not hold back its partner: the quest's level 3 and the
    // player's level 4 are written although both calls return false.
    for (const auto& [name, write] : kCases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(write());
    }
    // The keys that could be written were.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"_quest_kill_level", "playerLevel"}));
}

// Crafted levels that pass the store's check sums read within bounds far beyond play, so that what the game
// adds to them (the next level's number, an upgrade) can never overflow.
TEST_F(SaveLoadManagerTest, CraftedLevelsReadWithinTheirBounds) {
    // The read member is a plain function pointer, which works because the lambdas capture
    // nothing. Each row pairs a raw stored number with the bounded one the getter must give: -5
    // becomes 1 for the displayed level, and INT32_MIN becomes 0 for an incremental level.
    struct {
        const char* key;
        int stored;
        int (*read)();
        int expected;
    } cases[] = {
        {"fakeLevel", INT32_MAX, [] { return Slm::GetFakeLevel(); }, Slm::kMaxDisplayedLevel},
        {"fakeLevel", -5, [] { return Slm::GetFakeLevel(); }, 1},
        {"incremental2", INT32_MAX, [] { return Slm::GetIncrementalLevel(1); }, Slm::kMaxIncrementalLevel},
        {"incremental3", INT32_MIN, [] { return Slm::GetIncrementalLevel(2); }, 0},
    };
    for (const auto& c : cases) {
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
    // The loop left -5 under this key, so the extreme value is put back before the increase is
    // tried.
    store.SetInt("fakeLevel", INT32_MAX);
    store.SetInt("incremental2", INT32_MAX);
    // Adding 1 to a raw INT32_MAX would overflow a signed int. The increase must instead leave the
    // maximum itself in the store, and it still returns true, because the write is committed even
    // though the level can rise no further.
    EXPECT_TRUE(Slm::IncreaseFakeLevel());
    EXPECT_TRUE(Slm::IncreaseIncrementalLevel(1));
    EXPECT_EQ(store.GetInt("fakeLevel"), Slm::kMaxDisplayedLevel);
    EXPECT_EQ(store.GetInt("incremental2"), Slm::kMaxIncrementalLevel);
}

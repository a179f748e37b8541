/*
 * Tests the upgrade stats from the formula to the screen: the effect and price of a level, a row
 * that sells levels for coins, and the loading of the stat table from JSON. The screen tests store
 * coins and levels first, then build the scene with Make and run one frame with Start, since the
 * row and handler take their starting values from the store. A purchase is then checked in three
 * places: the balance in play, the stored values and the row's texts.
 */
#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/HoldButton.h"
#include "game/stats/StatsHandler.h"
#include "platform/core/Json.h"
#include "support/DataErrors.h"
#include "support/RefusedKey.h"
#include "support/StoreFixture.h"
#include "support/TempFolder.h"
#include <climits>

using namespace platform;
using namespace Keldo::Stats;

namespace {

// The prices are set apart from the constructor, so a test can pass an empty list or one shorter
// than the level count, which the JSON loader would reject.
Stat MakeStat(StatTypes type, float base, float ceil, int maxLevel, std::vector<float> prices) {
    Stat s("name", "description", {}, maxLevel, base, ceil, type);
    s.prices = std::move(prices);
    return s;
}

// The effect is base + (ceiling - base) * level / maxLevel, so level 3 of 10 between 1 and 2 gives
// 1.3. Levels outside the range are held at its ends: 15 reads as 10 and -2 as 0.
TEST(Stat, EffectGrowsLinearlyFromBaseToCeilingAndStays) {
    Stat s = MakeStat(StatTypes::Attack, 1, 2, 10, {});
    struct {
        int level;
        float effect;
    } cases[] = {{0, 1.0f}, {3, 1.3f}, {5, 1.5f}, {9, 1.9f}, {10, 2.0f}, {15, 2.0f}, {-2, 1.0f}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(s.EffectAt(c.level), c.effect) << "level " << c.level;
    s.level = 3;
    float from = 0, to = 0;
    s.GetEffectValues(from, to);
    EXPECT_FLOAT_EQ(from, 1.3f);
    EXPECT_FLOAT_EQ(to, 1.4f);
    // At the maximum there is no next level, so the "to" value stays at the ceiling instead of
    // running on to 2.1.
    s.level = 10;
    s.GetEffectValues(from, to);
    EXPECT_FLOAT_EQ(to, 2.0f);
}

// A price is indexed by the level the player has now, not the one being bought: at level 0 the
// first step costs 50. Indices beyond the list take its last price, and negative ones its first.
TEST(Stat, EachLevelHasItsPrice) {
    Stat s = MakeStat(StatTypes::Income, 1, 2, 4, {50, 60, 75, 90});
    struct {
        int level;
        float price;
    } cases[] = {{0, 50}, {1, 60}, {2, 75}, {3, 90}, {4, 90}, {9, 90}, {-1, 50}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(s.PriceAt(c.level), c.price) << "level " << c.level;
}

// A stats screen of one Attack row with a hold button and a coin balance; the stat's prices are 50, 55, 60.
class StatsHandlerTest : public StoreTest {
protected:
    CurrenciesHandler* coins = nullptr;
    StatsHandler* handler = nullptr;
    StatUI* row = nullptr;
    HoldButton* hold = nullptr;

    // Builds a fresh set of objects in the current scene and points the fixture's members at them.
    // Values the screen should start with must be in the store before Start runs its frame.
    void Make(int maxLevel = 3, std::vector<float> prices = {50, 55, 60}) {
        Scene::BuildScope build(scene());
        coins = &scene().CreateObject("Currencies").AddComponent<CurrenciesHandler>();
        SceneObject& rowObj = scene().CreateObject("Row");
        row = &rowObj.AddComponent<StatUI>();
        auto label = [&](const char* name) {
            return Ref<TextLabel>(scene().CreateObject(name, &rowObj.transform()).AddComponent<TextLabel>());
        };
        row->nameText = label("Name");
        row->levelText = label("Level");
        row->priceText = label("Price");
        row->from = label("From");
        row->to = label("To");
        row->levelMaxedOut = Ref<SceneObject>(scene().CreateObject("Maxed", &rowObj.transform()));
        SceneObject& buttonObj = scene().CreateObject("Buy", &rowObj.transform());
        hold = &buttonObj.AddComponent<HoldButton>();
        hold->buttonValues.image = Ref<Image>(buttonObj.AddComponent<Image>());
        row->holdButton = Ref<HoldButton>(hold);
        // The callback holds a Ref to the row and tests it before use, so a click arriving after
        // the row is gone does nothing.
        hold->onClick.Add([r = Ref<StatUI>(row)] {
            if (r) r->Buy();
        });

        SceneObject& h = scene().CreateObject("Stats");
        handler = &h.AddComponent<StatsHandler>();
        handler->statsDB = std::make_shared<StatsDB>();
        handler->statsDB->stats.push_back(
            MakeStat(StatTypes::Attack, 0.2f, 0.74f, maxLevel, std::move(prices)));
        // Income gets no row on the screen; it is there to show that the handler answers for stats
        // that are not displayed.
        handler->statsDB->stats.push_back(MakeStat(StatTypes::Income, 1, 2, 10, {10}));
        StatsHandler::StatUnit& u = handler->stats.emplace_back();
        u.id = 0;
        u.statType = StatTypes::Attack;
        u.statUI = Ref<StatUI>(row);
        // The multiplier and suffix affect the row's text and not the value: an effect of 0.38 is
        // shown as "38.0%" while GetStatValue still returns 0.38.
        u.UITextMultiplier = 100;
        u.suffix = "%";
    }
    void Start() { Frames(1); }
    int StoredLevel() { return SaveLoadManager::GetStat("Attack"); }
    int64_t Coins() { return coins->GetAmount(CurrencyTypes::Coins); }
};

TEST_F(StatsHandlerTest, RowShowsLevelPriceAndEffectNowAndNext) {
    SaveLoadManager::SetStat("Attack", 1);
    Make();
    Start();
    EXPECT_EQ(row->levelText->text, "Level 1");
    EXPECT_EQ(row->priceText->text, "55");
    EXPECT_EQ(row->from->text, "38.0%"); // 0.2 + 0.54 / 3
    // The next level is 2 of 3: 0.2 + 0.54 * 2 / 3 = 0.56.
    EXPECT_EQ(row->to->text, "56.0%");
    EXPECT_FALSE(row->levelMaxedOut->activeSelf());
    EXPECT_FLOAT_EQ(handler->GetStatValue(StatTypes::Attack), 0.38f);
    // Nothing was stored for Income, so it stands at level 0 and returns its base value.
    EXPECT_FLOAT_EQ(handler->GetStatValue(StatTypes::Income), 1.0f);
}

// A crafted level past the ladder reads as its end: the row shows the last level, maxed out, and the next
// level's effect is never computed from a number that overflows.
TEST_F(StatsHandlerTest, AStoredLevelPastTheLadderReadsAsItsEnd) {
    SaveLoadManager::SetStat("Attack", INT32_MAX);
    Make();
    Start();
    EXPECT_EQ(handler->GetStat(StatTypes::Attack)->level, 3);
    EXPECT_TRUE(row->levelMaxedOut->activeSelf());
    EXPECT_FLOAT_EQ(handler->GetStatValue(StatTypes::Attack), 0.74f);
}

TEST_F(StatsHandlerTest, EachPurchaseSpendsThePriceOfItsLevelAndStoresTheLevel) {
    SaveLoadManager::SetCurrency("Coins", 200);
    Make();
    Start();
    int changed = 0;
    handler->OnStatChanged.Add([&] { ++changed; });
    row->Buy();
    // The price of level 0 is 50, so 200 falls to 150; the second purchase pays the 55 of level 1
    // and leaves 95.
    EXPECT_EQ(Coins(), 150);
    row->Buy();
    EXPECT_EQ(Coins(), 95);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 95);
    EXPECT_EQ(row->priceText->text, "60");
    EXPECT_EQ(row->levelText->text, "Level 2");
    EXPECT_EQ(changed, 2);
}

TEST_F(StatsHandlerTest, APurchaseWithoutTheMoneyOrAtTheMaximumChangesNothing) {
    // One coin short of the first price of 50, so that the credit of one below lands exactly on it
    // and shows that an equal balance is enough.
    SaveLoadManager::SetCurrency("Coins", 49);
    Make();
    Start();
    EXPECT_FALSE(row->IsInteractable());
    row->Buy(); // pressed anyway (a script, a stale binding)
    EXPECT_EQ(Coins(), 49);
    EXPECT_EQ(StoredLevel(), 0);
    // A credit of one makes the row pressable without anything else.
    coins->UpdateCurrency(1, CurrencyTypes::Coins, false, false);
    EXPECT_TRUE(row->IsInteractable());

    // Far more than the 165 that the three levels cost together, so from here on the maximum
    // level, not the money, is what stops a purchase.
    coins->UpdateCurrency(10000, CurrencyTypes::Coins, false, false);
    row->Buy();
    row->Buy();
    row->Buy();
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_TRUE(row->levelMaxedOut->activeSelf());
    EXPECT_FALSE(row->IsInteractable());
    EXPECT_EQ(row->priceText->text, "MAX");
    int64_t before = Coins();
    row->Buy();
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(StoredLevel(), 3);
}

TEST_F(StatsHandlerTest, PricesFollowTheStoredLevelAcrossSceneLoads) {
    SaveLoadManager::SetCurrency("Coins", 1000);
    SaveLoadManager::SetStat("Attack", 2);
    Make();
    Start();
    EXPECT_EQ(row->priceText->text, "60");
    row->Buy();
    EXPECT_EQ(Coins(), 940);
    // The scene again: the stat is at its maximum and sells nothing more at any price.
    engine.scenes().LoadSceneNow("again", nullptr);
    // The members still point at objects of the scene that was replaced; Make must set them again
    // before anything reads them.
    Make();
    Start();
    EXPECT_TRUE(row->levelMaxedOut->activeSelf());
    EXPECT_FALSE(row->IsInteractable());
    row->Buy();
    EXPECT_EQ(Coins(), 940);
    EXPECT_EQ(StoredLevel(), 3);
}

TEST_F(StatsHandlerTest, HoldingTheButtonKeepsBuyingWhileAffordable) {
    // 50 + 55 = 105 leaves 5 coins, short of the 60 for the third level. The ladder has five
    // levels here, so the hold ends for lack of money and not at the maximum.
    SaveLoadManager::SetCurrency("Coins", 110);
    Make(5, {50, 55, 60, 65, 70});
    Start();
    InputEvent down{InputEvent::Type::PointerDown, 0, KeyCode::None, 0, 0};
    engine.inputQueue().Push(down); // holds the primary button; the row is pressed directly
    // One frame lets the queued press be taken in before the hold begins, so the button counts as
    // held during the frames that follow.
    Frames(1);
    hold->OnHoldBegin();
    Frames(60);
    EXPECT_EQ(StoredLevel(), 2) << "50 and 55 bought, 60 not affordable";
    EXPECT_EQ(Coins(), 5);
    EXPECT_FALSE(row->IsInteractable());
}

// The coin balance is a whole number, so a price of 12.7 takes 12 and leaves 88 of 100.
TEST_F(StatsHandlerTest, FractionalPricesSpendTheWholePart) {
    SaveLoadManager::SetCurrency("Coins", 100);
    Make(3, {12.7f, 20, 30});
    Start();
    EXPECT_TRUE(coins->CanBuy(12.7f, CurrencyTypes::Coins));
    row->Buy();
    EXPECT_EQ(Coins(), 88);
}

// A level whose commit fails (here the store refuses the level's key) keeps neither the payment nor the
// level, in the store or in play, and says so; the next purchase goes through.
TEST_F(StatsHandlerTest, APurchaseThatCannotBeStoredIsUndoneInPlayToo) {
    TempFolder dir;
    RefusedKey refused{dir.path / "prefs.db"};
    // The fixture's store is replaced by the one from the temporary folder before anything is
    // saved, so the coins and the level both go through the store that will refuse the key.
    prefs = refused.Open();
    SaveLoadManager::SetCurrency("Coins", 200);
    Make();
    Start();
    std::vector<std::string> errors;
    // The listener writes into the local vector by reference, so it has to be unsubscribed before
    // this test returns.
    int id = Log::Current().Subscribe([&](LogType t, const std::string& m, const std::string&) {
        if (t == LogType::Error) errors.push_back(m);
    });
    int changed = 0;
    handler->OnStatChanged.Add([&] { ++changed; });
    // The refusal starts after the scene is up, so loading works normally and the purchase is the
    // first thing to meet it.
    ASSERT_EQ(refused.Refuse("Stat_Attack"), "");
    row->Buy();
    Log::Current().Unsubscribe(id);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 200);
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(handler->GetStat(StatTypes::Attack)->level, 0);
    EXPECT_FLOAT_EQ(handler->GetStatValue(StatTypes::Attack), 0.2f);
    EXPECT_EQ(row->levelText->text, "Level 0");
    EXPECT_EQ(row->priceText->text, "50");
    // One notification for the raised level and one for its return to 0; a listener that caches
    // the stat's value would otherwise keep the higher one.
    EXPECT_EQ(changed, 2) << "the listeners hear of the level taken back too";
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("could not be stored; the purchase is undone"), std::string::npos)
        << errors.back();

    ASSERT_EQ(refused.Undo(), "");
    // The same purchase now goes through at the first price, 200 - 50 = 150, which shows that the
    // failed attempt left no trace in level or balance.
    row->Buy();
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 150);
    EXPECT_EQ(StoredLevel(), 1);
    // The scene is unloaded while its store is still open, and the store is swapped afterwards.
    engine.scenes().Unload();
    prefs = PrefsStore::InMemory(); // closed before its folder goes
}

TEST(StatsDB, LoadsAndNamesTheFileEntryAndExpectationOfAFault) {
    // The file name is handed to the root node so that an error found deeper in the data can still
    // name the file.
    auto load = [](const std::string& text) {
        return StatsDB::FromData(DataNode(*Json::Parse(text), "stats.json"));
    };
    // A minimal valid table with one stat of two levels and therefore two prices. The faults below
    // are made by replacing one fragment of it, so whatever error appears comes from that change
    // alone.
    const std::string good = R"({"stats":[{"statType":"Defence","name":"Defence","description":"d",
        "icon":{"look":"heart","color":"#ff0000"},"maxLevel":2,"baseValue":0,"ceilValue":0.5,"prices":[10,20]}]})";
    StatsDB db = load(good);
    ASSERT_NE(db.GetStat(StatTypes::Defence), nullptr);
    EXPECT_FLOAT_EQ(db.GetStat(StatTypes::Defence)->PriceAt(1), 20);
    // A type that the file does not list yields null rather than an error.
    EXPECT_EQ(db.GetStat(StatTypes::Attack), nullptr);

    struct {
        std::string from, to, message;
    } faults[] = {
        {"\"Defence\",\"name\"", "\"Speed\",\"name\"", "Attack, Defence or Income"},
        {"\"prices\":[10,20]", "\"prices\":[10]", "one price per level up (2)"},
        {"\"maxLevel\":2", "\"maxLevel\":0", "a whole number from 1 to 1000"},
        {"\"maxLevel\":2", "\"maxLevel\":100000", "a whole number from 1 to 1000"},
        {"\"prices\":[10,20]", "\"prices\":[10,-3]", "a price of 0 or more"},
        {"\"baseValue\":0,", "", "baseValue"},
    };
    for (auto& f : faults) {
        std::string text = good;
        // The fragment must occur in the text exactly as written: if find fails, replace throws
        // std::out_of_range. Keep the fragments in step with the JSON above when editing it.
        text.replace(text.find(f.from), f.from.size(), f.to);
        // An empty message means that the load raised no data error, so the faulty text was
        // accepted.
        const std::string m = DataErrorOf([&] { load(text); });
        EXPECT_FALSE(m.empty()) << "accepted: " << f.to;
        EXPECT_NE(m.find("stats.json"), std::string::npos) << m;
        EXPECT_NE(m.find("stats"), std::string::npos) << m;
        EXPECT_NE(m.find(f.message), std::string::npos) << m;
    }
}

} // namespace

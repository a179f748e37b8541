/*
 * Checks the tap bar, the three upgrades sold beside it, and how both move the tutorial on. Taps
 * go through the input queue and purchases through BuyIncremental; the results are read from the
 * widgets, the coin balance, the tile grid and the store. A purchase changes coins, stored level,
 * price label and, for upgrade 0, the scene, so the tests compare these together. Price lists are
 * set before Boot, and frames are counted at sixty to the second to land on either side of each
 * delay.
 */
#include "LevelControlsFixture.h"
#include "game/level/TutorialBehaviour.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Scene.h"
#include "support/RefusedKey.h"
#include "support/TempFolder.h"
#include <limits>

using namespace platform;

namespace {
class SpawnBar : public LevelControlsTest {
protected:
    // A tap takes two frames, so a bar read after it has also drained over two frames.
    void Tap() {
        engine->inputQueue().Push({InputEvent::Type::PointerDown, 0, KeyCode::None, 10, 10});
        Frames(1);
        engine->inputQueue().Push({InputEvent::Type::PointerUp, 0, KeyCode::None, 10, 10});
        Frames(1);
    }
    float Bar() const { return ui->tapBarSlider->value(); }
};
} // namespace

TEST_F(SpawnBar, AFullBarEmptiesAndIgnoresTapsForFiveSecondsWithItsCoverShown) {
    Boot();
    EXPECT_TRUE(ui->tapBarHint->activeInHierarchy());
    ui->tapBarSlider->SetValue(0.95f);
    Tap(); // 0.95 (less a frame's drain) + 0.1 passes 1
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_TRUE(ui->tapCoolDown);
    EXPECT_TRUE(ui->tapBarDisableCover->activeSelf());
    EXPECT_FALSE(ui->tapBarHint->activeInHierarchy()) << "RELOADING alone, not over TAP TO SPAWN";
    // 140 taps are 280 frames. With the release frame of the filling tap and the 20 frames below
    // that makes 301, just past the 300 of five seconds.
    for (int i = 0; i < 140; ++i) // taps for 4.7 s
        Tap();
    EXPECT_EQ(Bar(), 0.0f);
    Frames(20); // past 5 s
    EXPECT_FALSE(ui->tapCoolDown);
    EXPECT_FALSE(ui->tapBarDisableCover->activeSelf());
    EXPECT_TRUE(ui->tapBarHint->activeInHierarchy());
    Tap();
    EXPECT_NEAR(Bar(), 0.1f * 0.99f * 0.99f, 1e-4f); // the tap, then two frames of drain
}

TEST_F(SpawnBar, DrainsOnePercentOfItsValueEveryFrame) {
    Boot();
    ui->tapBarSlider->SetValue(0.5f);
    // 0.99 to the power 69 is almost exactly one half, so 0.5 falls to 0.25.
    Frames(69);
    EXPECT_NEAR(Bar(), 0.25f, 0.002f);
    // updateValue is the amount taken in the last frame. Bar() is already drained, so dividing by
    // 0.99 gives the value before, and one percent of that was removed: about 0.0025.
    EXPECT_NEAR(ui->updateValue, Bar() / 0.99f * 0.01f, 1e-5f);
    ui->tapBarSlider->SetValue(0.1f);
    Tap();
    Tap();
    // Two taps and four frames of drain, no release.
    EXPECT_FALSE(ui->tapCoolDown);
    // Even if both taps had drained for all four frames, 0.3 x 0.99^4 = 0.288 would remain.
    EXPECT_GT(Bar(), 0.25f);
}

namespace {
// Ids index IncrementalObj: 0 sells a gate, 1 the spawn rate, and 2 a third upgrade at the plain
// list price.
class Upgrades : public LevelControlsTest {
protected:
    std::string Price(int id) { return ui->IncrementalObj[static_cast<size_t>(id)].priceText->text; }
    std::string Level(int id) { return ui->IncrementalObj[static_cast<size_t>(id)].levelText->text; }
    bool Covered(int id) { return ui->IncrementalObj[static_cast<size_t>(id)].disableCover->activeSelf(); }
    bool Pressable(int id) {
        return ui->IncrementalObj[static_cast<size_t>(id)].increnmentalButton->interactable();
    }
    // Counts gates in the scene itself, so a gate left behind by a refused purchase would show.
    size_t Gates() { return engine->activeScene().FindObjectsWithTag("Multiplier").size(); }
};
} // namespace

TEST_F(Upgrades, PricesLevelsAndCoversFollowTheListTheLevelAndTheBalance) {
    Boot();
    EXPECT_EQ(Price(0), "10");
    EXPECT_EQ(Price(1), "20"); // the spawn rate costs double
    EXPECT_EQ(Price(2), "10");
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Level(id), "Level 1");
        EXPECT_TRUE(Covered(id)) << id;
        EXPECT_FALSE(Pressable(id)) << id;
    }
    // A balance change refreshes the buttons by itself.
    SetCoins(15);
    // 15 coins pay for the 10 of upgrades 0 and 2 but not for the 20 of upgrade 1.
    EXPECT_FALSE(Covered(0));
    EXPECT_TRUE(Covered(1));
    EXPECT_FALSE(Covered(2));
    SetCoins(100);
    ui->BuyIncremental(1);
    EXPECT_EQ(Coins(), 80);
    EXPECT_EQ(Price(1), "40");
    EXPECT_EQ(Level(1), "Level 2");
    // The store counts purchases from zero and the label shows one more, so a stored 1 reads
    // "Level 2".
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 1);
    ui->BuyIncremental(2);
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(Price(2), "20");
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(2), 1);
}

TEST_F(Upgrades, APurchaseWithoutEnoughCoinsChangesNothing) {
    Boot();
    // One coin short in both halves: 19 against a price of 20, then 9 against 10.
    SetCoins(19);
    ui->BuyIncremental(1);
    EXPECT_EQ(Coins(), 19);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 0);
    SetCoins(9);
    ui->BuyIncremental(0);
    ui->BuyIncremental(2);
    EXPECT_EQ(Coins(), 9);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(0), 0);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(2), 0);
    EXPECT_EQ(Gates(), 0u);
    EXPECT_FALSE(ui->doorCd);
}

// The store refuses the coins or the upgrade's level: neither is kept, in the store or in play, and the
// upgrade does not act (no gate, no rest of the gate button).
TEST_F(Upgrades, AnUpgradeThatCannotBeStoredIsNeitherPaidNorHeld) {
    // Upgrade 0 appears twice because a purchase writes two keys, the coins and the level.
    // Refusing either one must undo the other as well. The level's key carries the id plus one.
    const struct {
        int id;
        const char* refused;
    } cases[] = {{0, "incremental1"}, {0, "Currency_Coins"}, {1, "incremental2"}, {2, "incremental3"}};
    for (auto c : cases) {
        SCOPED_TRACE(std::string("upgrade ") + std::to_string(c.id) + ", " + c.refused + " refused");
        TempFolder dir;
        RefusedKey refused{dir.path / "prefs.db"};
        PrefsStore store = refused.Open();
        Boot(&store);
        SetCoins(100);
        // Kept from before the attempt, both to show that the label did not move and to work out
        // the balance after the purchase that succeeds.
        const std::string price = Price(c.id);
        std::vector<std::string> errors;
        Log::Current().Subscribe([&](LogType t, const std::string& m, const std::string&) {
            if (t == LogType::Error) errors.push_back(m);
        });
        ASSERT_EQ(refused.Refuse(c.refused), "");
        ui->BuyIncremental(c.id);
        // A frame passes before the checks, so that anything the refused purchase had put off
        // until the next frame would show up.
        Frames(1);
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 100);
        EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(c.id), 0);
        EXPECT_EQ(Price(c.id), price);
        EXPECT_EQ(Gates(), 0u);
        EXPECT_FALSE(ui->doorCd);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("could not be stored; the purchase is undone"), std::string::npos)
            << errors.back();

        // With the refusal lifted the same purchase must go through, which shows that the failed
        // attempt left neither a rest nor a held level behind.
        ASSERT_EQ(refused.Undo(), "");
        ui->BuyIncremental(c.id);
        EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 100 - std::stoi(price));
        EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(c.id), 1);
        // The engine was booted on this round's store, a local of the loop body, so it goes first.
        engine.reset();
    }
}

TEST_F(Upgrades, ABalanceOneShortOfALargePriceBuysNothing) {
    // 2^24 + 1 and 2^24 are the same number in single precision.
    prices = {16777217, 1, 1, 1, 1, 1, 1, 1, 1};
    Boot();
    // Compared as floats, this balance and the price would be equal and the purchase would pass
    // with a coin missing. Whole numbers tell them apart.
    SetCoins(16777216);
    ui->BuyIncremental(0);
    EXPECT_EQ(Coins(), 16777216);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(0), 0);
    EXPECT_TRUE(Covered(0));
    // A balance equal to the price is enough, and leaves exactly 0.
    SetCoins(16777217);
    ui->BuyIncremental(0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Upgrades, AFreeListShowsFreeAndSellsWithoutCoins) {
    prices = {0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    Boot();
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Price(id), "FREE");
        EXPECT_FALSE(Covered(id));
    }
    // No coins were given. The spawn rate's doubled price is still 2 x 0, so it is free like the
    // others.
    ui->BuyIncremental(1);
    ui->BuyIncremental(2);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 1);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(2), 1);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Upgrades, GatesGoOnFreeTilesOfTheGridAndTheButtonRestsAQuarterSecond) {
    Boot();
    // Coins are plentiful, so a covered button below can only mean the rest after a purchase, not
    // the price.
    SetCoins(1000);
    ui->BuyIncremental(0);
    ASSERT_TRUE(ui->tempDoor);
    // Copied by value, because tempDoor moves on to the newest gate with the next purchase.
    const Vector3 first = ui->tempDoor->transform().position();
    EXPECT_EQ(first, tiles->TilePosition(0));
    EXPECT_TRUE(ui->doorCd);
    EXPECT_FALSE(Pressable(0));
    EXPECT_TRUE(Covered(0));
    ui->UpdateIncrementalUI(); // a balance change inside the rest does not free it
    EXPECT_FALSE(Pressable(0));
    // 14 frames fall short of the 0.25 s rest; the two after them make 0.27 s and end it.
    Frames(14); // 0.23 s
    EXPECT_FALSE(Pressable(0));
    Frames(2);
    EXPECT_FALSE(ui->doorCd);
    EXPECT_TRUE(Pressable(0));
    ui->BuyIncremental(0);
    const Vector3 second = ui->tempDoor->transform().position();
    EXPECT_EQ(second, tiles->TilePosition(1)); // the next free tile, not the first one's again
    EXPECT_EQ(Gates(), 2u);
}

TEST_F(Upgrades, WithEveryTileHeldTheGateButtonIsCoveredAndSellsNothingUntilATileIsFree) {
    Boot();
    SetCoins(1000);
    // Tiles are held with a null gate, so the grid is full while the scene has no gate in it, and
    // Gates() still counts only purchases.
    for (int i = 0; i < TileManager::kTiles; ++i)
        tiles->UpdateTile("Plus1", i, nullptr);
    Frames(1);
    EXPECT_FALSE(Pressable(0));
    EXPECT_TRUE(Covered(0));
    EXPECT_TRUE(Pressable(1)); // the other upgrades need no tile
    ui->BuyIncremental(0);
    EXPECT_EQ(Gates(), 0u);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(0), 0);
    // With 7 as the one free tile, the position checked below shows that the purchase looked for a
    // free tile and did not just take the next in order.
    tiles->ClearTile(7);
    Frames(1);
    EXPECT_TRUE(Pressable(0));
    EXPECT_FALSE(Covered(0));
    ui->BuyIncremental(0);
    ASSERT_TRUE(ui->tempDoor);
    EXPECT_EQ(ui->tempDoor->transform().position(), tiles->TilePosition(7));
    EXPECT_EQ(Coins(), 990);
}

TEST_F(Upgrades, TheGateLevelStopsAtEightAndChargesTheLastPriceAgain) {
    Boot();
    SetCoins(100000);
    int64_t paid = 0;
    // No frames run between the purchases: the rest blocks the button, not BuyIncremental. paid is
    // overwritten each time and ends as the price of the tenth purchase, made when the level
    // already stood at 8.
    for (int i = 0; i < 10; ++i) {
        int64_t before = Coins();
        ui->BuyIncremental(0);
        paid = before - Coins();
    }
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(0), 8);
    EXPECT_EQ(paid, 2560);
    EXPECT_EQ(Level(0), "Level 9");
}

TEST_F(Upgrades, UncappedUpgradesPastTheListGrowByTheRuleAndNeverOverflow) {
    Boot();
    // base is the price before the spawn rate's doubling. From the end of the list: 2560 x 1.5 =
    // 3840, then 5760, then 8640. By level 200 it is held at the largest int.
    struct Case {
        int level;
        int64_t base;
    };
    // The list ends at 2560 for level 8; each level after costs 1.5 times the one before, rounded up.
    for (Case c : {Case{0, 10}, Case{8, 2560}, Case{9, 3840}, Case{10, 5760}, Case{11, 8640},
                   Case{200, std::numeric_limits<int>::max()}})
        EXPECT_EQ(ui->IncrementalPrice(c.level), c.base) << c.level;
    // The levels are raised straight in the store, not bought, so the labels stay behind until
    // UpdateIncrementalUI is called.
    for (int i = 0; i < 11; ++i)
        SaveLoadManager::IncreaseIncrementalLevel(1);
    ui->UpdateIncrementalUI();
    EXPECT_EQ(Price(1), "17280"); // double the base at level 11
    EXPECT_EQ(Level(1), "Level 12");
    // Far beyond: the doubled price is held at the largest a button shows, and buying it needs that much.
    for (int i = 0; i < 300; ++i)
        SaveLoadManager::IncreaseIncrementalLevel(1);
    ui->UpdateIncrementalUI();
    // At level 311 the base is already at the largest int, and doubling it for upgrade 1 must not
    // wrap to a negative price that any balance could pay.
    EXPECT_EQ(ui->IncrementalObj[1].price, std::numeric_limits<int>::max());
    SetCoins(std::numeric_limits<int>::max() - 1);
    ui->BuyIncremental(1);
    EXPECT_EQ(Coins(), std::numeric_limits<int>::max() - 1);
}

TEST_F(Upgrades, ThePanelToggleClosesAfterItsAnimationAndOpensAtOnce) {
    Boot();
    // Starts with the icons as they stand for an open panel, so that finding icon 0 shown later
    // proves the closing switched it.
    ui->IncrementalsButtonIcons[0]->SetActive(false);
    ui->UpgradeButtonsOpen(); // shown: closes a quarter second later
    EXPECT_TRUE(ui->UpgradeButtons->activeSelf());
    // 16 frames are 0.27 s, just past the quarter second. Opening again is checked with no frame
    // in between.
    Frames(16);
    EXPECT_FALSE(ui->UpgradeButtons->activeSelf());
    EXPECT_TRUE(ui->IncrementalsButtonIcons[0]->activeSelf());
    EXPECT_FALSE(ui->IncrementalsButtonIcons[1]->activeSelf());
    ui->UpgradeButtonsOpen();
    EXPECT_TRUE(ui->UpgradeButtons->activeSelf());
    EXPECT_FALSE(ui->IncrementalsButtonIcons[0]->activeSelf());
    EXPECT_TRUE(ui->IncrementalsButtonIcons[1]->activeSelf());
}

TEST_F(SpawnBar, WhileTheTutorialRunsTheBarDrainsHalfAsFastSwellsAtTheLastStepAndAFullBarEndsIt) {
    Boot();
    TutorialBehaviour& tutorial =
        engine->activeScene().CreateObject("Tutorial").AddComponent<TutorialBehaviour>();
    tutorial.Tutorial = true;
    ui->tutorialBh = tutorial;
    Frames(1);
    tutorial.Tutorial = true; // its start-up read the store
    ui->tapBarSlider->SetValue(0.5f);
    Frames(1);
    // Half of the usual one percent: 0.5 x 0.995 = 0.4975.
    EXPECT_NEAR(Bar(), 0.5f * 0.995f, 1e-5f);
    EXPECT_EQ(ui->tapBarSlider->transform().localScale(), Vector3::one()); // not at the last step yet
    tutorial.currentState = 4;
    Frames(1);
    // The swelling follows the bar as it stands after this frame's drain, so it is worked out from
    // Bar() and not from 0.5. Here the bar is about 0.495 and the scale about 1.124.
    const float s = 1 + 0.25f * Bar();
    EXPECT_EQ(ui->tapBarSlider->transform().localScale(), (Vector3{s, s, s}));
    ui->tapBarSlider->SetValue(0.99f);
    Tap();
    EXPECT_FALSE(tutorial.Tutorial);
    // IsTutorialShowed returns true while the tutorial is still due and false once it is done.
    EXPECT_FALSE(SaveLoadManager::IsTutorialShowed()); // stored as done
    EXPECT_EQ(ui->tapBarSlider->transform().localScale(), Vector3::one());
    EXPECT_TRUE(ui->tapCoolDown);
}

TEST_F(Upgrades, GatesBoughtWhileTheTutorialRunsJoinItsListAndMoveItOn) {
    Boot();
    TutorialBehaviour& tutorial =
        engine->activeScene().CreateObject("Tutorial").AddComponent<TutorialBehaviour>();
    ui->tutorialBh = tutorial;
    Frames(1);
    // Set after the first frame, because the tutorial's start-up reads this flag from the store
    // and would overwrite it.
    tutorial.Tutorial = true;
    tutorial.currentState = 1; // the battle has started
    SetCoins(100);
    ui->BuyIncremental(0);
    ASSERT_EQ(tutorial.multipliers.size(), 1u);
    EXPECT_EQ(tutorial.multipliers[0].Get(), ui->tempDoor.Get());
    EXPECT_EQ(tutorial.currentState, 2); // its report 2 came too early, its report 1 moved it on
    // Outlasts the gate button's rest, as the time between two real presses would.
    Frames(16);
    // The tutorial stands at step 2, so this purchase's report 2 is the awaited one and its report
    // 1 then comes too late. The order matters: with 1 reported before 2, the first purchase alone
    // would have run through both steps.
    ui->BuyIncremental(0);
    EXPECT_EQ(tutorial.multipliers.size(), 2u);
    EXPECT_EQ(tutorial.currentState, 3); // the second gate: on to the drag
}

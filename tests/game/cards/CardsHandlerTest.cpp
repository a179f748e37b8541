/*
 * Plays the card collection in a built scene: buying packs, levelling by duplicates, equipping,
 * storing, and what the tiles and the detail panel show. A case puts its stored state in place,
 * calls Make and runs a frame so that the components start, then acts through the handler or the
 * panel and compares play, store and texts. Restart builds the scene again on the same store, so
 * what is still there afterwards came from the store. Where a result must be exact, the spread of
 * the draws is set to 0.
 */
#include "CardsFixture.h"
#include "game/battlefield/PlayerBehaviour.h"
#include "support/RefusedKey.h"
#include "support/TempFolder.h"
#include <algorithm>
#include <cmath>

using namespace platform;
using namespace Keldo::Cards;

namespace {

// A hundred cards make one card equal to 0.01 of the draw range, so positions read directly as
// card indexes. At level 6 the position is 0.8 x 6 / 11 = 0.436, and the draws run from card 33 to
// card 53 with a mean near 43.6. Level 20 is past the last pack level and draws like level 11.
TEST_F(CardsTest, DrawsMoveTowardsLaterCardsWithThePackLevel) {
    cardCount = 100;
    Make([](CardsHandler& h) {
        h.randomRange = 0.1f;
        h.maxBoughtCardPosition = 0.8f;
    });
    Frames(1);
    // Pack level -> the draw position (0.8 x level / 11) and the spread of 4000 seeded draws around it.
    struct {
        int level;
        float position;
    } cases[] = {{0, 0.0f}, {3, 0.8f * 3 / 11}, {6, 0.8f * 6 / 11}, {11, 0.8f}, {20, 0.8f}};
    double previousMean = -100;
    float previousPosition = -1;
    for (auto c : cases) {
        SaveLoadManager::SetCardCounter("CardsBoughtCards", 0, c.level);
        // Load reads the counter just stored and works out the draw position from it; without this
        // call the handler would keep the position of the previous case.
        cards->Load();
        ASSERT_FLOAT_EQ(cards->boughtCardPosition, c.position) << "level " << c.level;
        int lo = 1000, hi = -1;
        double sum = 0;
        for (int i = 0; i < 4000; ++i) {
            int d = cards->GetRandomCardIndex();
            lo = std::min(lo, d);
            hi = std::max(hi, d);
            sum += d;
        }
        double mean = sum / 4000;
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(lo, std::max(0, static_cast<int>((c.position - 0.1f) * 100)));
        // The small subtraction keeps the upper end exclusive: at level 11 the range ends at 0.9 x
        // 100 = 90 and the highest card drawn is 89.
        EXPECT_EQ(hi, static_cast<int>((c.position + 0.1f) * 100 - 0.001f));
        // At level 0 half of the range lies below zero and is cut off at card 0, so the mean no
        // longer sits at the draw position and is not compared.
        if (c.level > 0) {
            EXPECT_NEAR(mean, c.position * 100, 1.0);
        }
        // Level 20 has the same position as level 11, so only a real step forward has to raise the
        // mean.
        if (c.position > previousPosition) {
            EXPECT_GT(mean, previousMean + 10);
        }
        previousMean = mean;
        previousPosition = c.position;
    }
}

TEST_F(CardsTest, WithoutSpreadEveryCardOfAPackIsTheOneAtTheDrawPosition) {
    Make([](CardsHandler& h) {
        h.randomRange = 0;
        h.maxBoughtCardPosition = 0.5f;
    });
    SaveLoadManager::SetCardCounter("CardsBoughtCards", 0, 5);
    Frames(1);
    cards->BuyCards(6);
    // 0.5 x 5 / 11 x 20 is 4.54, cut to card 4, so all six cards of the pack are duplicates of
    // that one card.
    int expected = static_cast<int>(0.5f * 5 / 11 * 20);
    for (Card* c : cards->lastPack())
        EXPECT_EQ(c->ID(), expected);
    EXPECT_EQ(CardAt(expected).CardCount(), 6);
}

TEST_F(CardsTest, PackLevelGrowsWhenTheCounterFillsAndShowsMaxAtTheEnd) {
    Make();
    Frames(1);
    EXPECT_EQ(cards->levelText->text, "Level 1");
    EXPECT_EQ(cards->boughtCardCounterText->text, "0/50");
    cards->BuyCards(45);
    OpenAndClose();
    EXPECT_EQ(cards->boughtCardCounterText->text, "45/50");
    EXPECT_FALSE(info->IsShown());
    // The counter stood at 45 of 50, so ten more cards fill it: 55 - 50 = 5 carry over, now
    // counted towards 100.
    cards->BuyCards(10);
    Frames(60);
    EXPECT_FALSE(info->IsShown()) << "the level-up shows when the pack closes";
    OpenAndClose();
    EXPECT_EQ(cards->levelText->text, "Level 2");
    EXPECT_EQ(cards->boughtCardCounterText->text, "5/100") << "the surplus stays";
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(info->levelFromText->text, "Level 1");
    EXPECT_EQ(info->levelToText->text, "Level 2");

    // Stores a counter of 3 at pack level 11, the last one. There is no next threshold there, so
    // the counter text is empty, and further cards leave the label alone.
    SaveLoadManager::SetCardCounter("CardsBoughtCards", 3, 11);
    Restart();
    Frames(1);
    EXPECT_EQ(cards->levelText->text, "Level MAX");
    EXPECT_EQ(cards->boughtCardCounterText->text, "");
    cards->BuyCards(10);
    OpenAndClose();
    EXPECT_EQ(cards->levelText->text, "Level MAX") << "packs can still be bought";
}

TEST_F(CardsTest, APaidPackIsStoredAtOnceSoClosingDuringTheOpeningLosesNothing) {
    SaveLoadManager::SetCurrency("Gem", 1000);
    // No spread at pack level 0 puts every draw on card 0, which lets the test name the exact
    // stored record: ten duplicates at level 0.
    Make([](CardsHandler& h) { h.randomRange = 0; });
    Frames(1);
    cards->Purchase(1); // ten cards for 900
    Frames(10);         // the cards are being revealed
    ASSERT_TRUE(cards->boughtCardPanelActive);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Gem"), 100);
    EXPECT_EQ(SaveLoadManager::GetCardCounter("CardsBoughtCards").count, 10);
    EXPECT_NE(Stored("CardsCardLevels").find(R"({"id":0,"count":10,"level":0})"), std::string::npos)
        << Stored("CardsCardLevels");
    // The pack is never closed through its button here, so the payment and the cards can only have
    // been stored by Purchase itself, before the reveal ended.
    Restart(); // the program closed in the middle of the opening
    Frames(1);
    EXPECT_EQ(currencies->GetAmount(CurrencyTypes::Gem), 100);
    EXPECT_EQ(CardAt(0).CardCount(), 10);
    EXPECT_EQ(cards->boughtCardCounter, 10);
}

// The store refuses one of the keys a pack writes: the payment, the cards and the counter are kept
// together or not at all, in the store and in play, and nothing is opened; the next pack goes through.
class CardsPackNotStored : public CardsTest, public testing::WithParamInterface<const char*> {};

TEST_P(CardsPackNotStored, IsNeitherPaidNorHeld) {
    // Locals are destroyed in reverse order, so the folder outlives the object that works on a
    // file inside it.
    TempFolder dir;
    RefusedKey refused{dir.path / "prefs.db"};
    prefs = refused.Open();
    SaveLoadManager::SetCurrency("Gem", 1000);
    Make([](CardsHandler& h) { h.randomRange = 0; });
    Frames(1);
    // The refusal starts only after the gems are stored and the scene is up, so that the writes it
    // meets are those of the purchase. Errors logged until then are dropped for the same reason.
    ASSERT_EQ(refused.Refuse(GetParam()), "");
    errors.clear();
    cards->Purchase(1); // ten cards for 900
    Frames(10);
    // Memory and store are both checked: undoing only one of them would show a balance or a card
    // that changes at the next start.
    EXPECT_EQ(currencies->GetAmount(CurrencyTypes::Gem), 1000);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Gem"), 1000);
    EXPECT_EQ(CardAt(0).CardCount(), 0);
    EXPECT_EQ(cards->boughtCardCounter, 0);
    EXPECT_TRUE(cards->lastPack().empty());
    EXPECT_FALSE(cards->boughtCardPanelActive) << "nothing to open";
    EXPECT_FALSE(store.HasKey("CardsCardLevels"));
    EXPECT_FALSE(store.HasKey("CardsBoughtCardscount"));
    EXPECT_EQ(Tile(0).upgradeText->text, "0/2");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("could not be stored; the purchase is undone"), std::string::npos)
        << errors.back();

    // With the key accepted again the same purchase must succeed in full, which shows that the
    // undone one left no open panel or half-changed balance to block it.
    ASSERT_EQ(refused.Undo(), "");
    cards->Purchase(1);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Gem"), 100);
    EXPECT_EQ(SaveLoadManager::GetCardCounter("CardsBoughtCards").count, 10);
    EXPECT_EQ(CardAt(0).CardCount(), 10);
    // The scene is unloaded before its store is replaced, so that none of its objects is still up
    // when the store changes under it.
    engine.scenes().Unload();
    prefs = PrefsStore::InMemory(); // closed before its folder goes
}

// Runs the case once for each key, as any of the writes may be the one that fails. A key that a
// pack newly writes belongs in this list. The key also becomes the test's name, which limits it to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RefusedKey, CardsPackNotStored,
                         testing::Values("Currency_Gem", "CardsCardLevels", "CardsBoughtCardscount",
                                         "CardsBoughtCardslevel", "CardsEquippedCards"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(CardsTest, APurchaseWithoutTheMoneyOrDuringAnOpeningChangesNothing) {
    SaveLoadManager::SetCurrency("Gem", 150);
    Make();
    Frames(1);
    // The button's number is one above the offer's index: purchaseButton1 belongs to Purchase(0),
    // which costs 100, so it is open at 150 gems and closed at 50.
    EXPECT_TRUE(cards->purchaseButton1->interactable());
    EXPECT_FALSE(cards->purchaseCover1->activeSelf());
    cards->Purchase(1); // 900
    EXPECT_EQ(currencies->GetAmount(CurrencyTypes::Gem), 150);
    EXPECT_EQ(cards->boughtCardCounter, 0);
    cards->Purchase(0);
    EXPECT_EQ(currencies->GetAmount(CurrencyTypes::Gem), 50);
    EXPECT_FALSE(cards->purchaseButton1->interactable()) << "the offers follow the balance";
    EXPECT_TRUE(cards->purchaseCover1->activeSelf());
    // Raises the balance from 50 to 150, enough for the offer of 100, so that the refusal below
    // comes from the open pack and not from a lack of gems.
    currencies->UpdateCurrency(100, CurrencyTypes::Gem, false, false);
    cards->Purchase(0); // the first pack is still open
    EXPECT_EQ(currencies->GetAmount(CurrencyTypes::Gem), 150);
    EXPECT_EQ(cards->boughtCardCounter, 1);
}

TEST_F(CardsTest, DuplicatesLevelACardByItsRaritysThresholds) {
    Make([](CardsHandler& h) {
        h.neededCardCountsPerRarity.clear();
        // The rows differ in length on purpose: {2, 4} allows two levels, {3} one and {0} none.
        for (std::vector<int> row : {std::vector<int>{2, 4}, std::vector<int>{3}, std::vector<int>{0}}) {
            Keldo::Helpers::SerializedArray<int> a(static_cast<int>(row.size()));
            a.array() = row;
            h.neededCardCountsPerRarity.push_back(a);
        }
    });
    Frames(1);
    // Card 0 is Common (row 0), card 1 Uncommon (row 1), card 2 Rare (beyond the rows: the last one).
    Card& common = CardAt(0);
    // Seven duplicates pay for both levels: 7 - 2 = 5, then 5 - 4 = 1.
    common.AddCard(7);
    EXPECT_EQ(cards->GetNeededCard(common), 2);
    // Enhance acts on the card the panel shows, so each card has to be shown before it is
    // enhanced.
    panel->ShowPanel(&common, cards);
    panel->Enhance();
    EXPECT_EQ(common.Level(), 1);
    EXPECT_EQ(cards->GetNeededCard(common), 4);
    panel->Enhance();
    EXPECT_EQ(common.Level(), 2);
    EXPECT_EQ(common.CardCount(), 1);
    EXPECT_TRUE(cards->IsCardMaxedOut(common));
    EXPECT_EQ(cards->GetNeededCard(common), 4) << "capped at the row's last entry";

    CardAt(1).AddCard(3);
    panel->ShowPanel(&CardAt(1), cards);
    panel->Enhance();
    EXPECT_EQ(CardAt(1).Level(), 1);
    // Thirty duplicates are plenty, but a need of 0 allows no level. Enhance is called directly as
    // well, because a disabled button alone would not prove that the method refuses.
    CardAt(2).AddCard(30);
    panel->ShowPanel(&CardAt(2), cards);
    EXPECT_FALSE(panel->enhanceButton->interactable());
    panel->Enhance();
    EXPECT_EQ(CardAt(2).Level(), 0);
    EXPECT_NE(Stored("CardsCardLevels").find(R"({"id":1,"count":0,"level":1})"), std::string::npos);
}

TEST_F(CardsTest, EquipAndUnequipWithLockedSlotsRefusing) {
    Make();
    Frames(1);
    EXPECT_FALSE(cards->equipSlots[0].IsLocked());
    EXPECT_TRUE(cards->equipSlots[1].IsLocked()) << "opens at level counter 3";
    EXPECT_EQ(cards->equipSlots[1].lockedText->text, "Unlocks at 3");
    EXPECT_TRUE(cards->equipSlots[1].lockCover->activeSelf());
    CardAt(4).AddCard(1);
    CardAt(5).AddCard(1);

    // Equipping takes two steps: EquipItem only starts the picking and hides the collection, and
    // EquippedItemSlot then places the card. Until a slot accepts it or the picking is
    // interrupted, the handler stays in that state.
    cards->EquipItem(&CardAt(4));
    EXPECT_TRUE(CardsHandler::IsEquipping());
    EXPECT_FALSE(cards->spawnedCardHolderOnUI->activeSelf());
    cards->EquippedItemSlot(1); // locked: refused, still picking
    Frames(1);
    EXPECT_TRUE(CardsHandler::IsEquipping());
    panel->ShowPanel(&CardAt(5), cards);
    EXPECT_FALSE(panel->IsActive()) << "no detail panel while a slot is picked";
    cards->EquippedItemSlot(0);
    Frames(1);
    EXPECT_FALSE(CardsHandler::IsEquipping());
    EXPECT_TRUE(CardAt(4).IsEquipped);
    EXPECT_TRUE(cards->spawnedCardHolderOnUI->activeSelf());
    // The stored list has one entry per slot in slot order, with -1 for an empty slot, so a locked
    // slot is written too.
    EXPECT_EQ(Stored("CardsEquippedCards"), R"({"list":[4,-1]})");

    // Another card into the same slot unequips the first.
    cards->EquipItem(&CardAt(5));
    cards->EquippedItemSlot(0);
    Frames(1);
    EXPECT_FALSE(CardAt(4).IsEquipped);
    EXPECT_TRUE(CardAt(5).IsEquipped);
    EXPECT_EQ(Stored("CardsEquippedCards"), R"({"list":[5,-1]})");

    // Interrupting leaves the slots as they were.
    cards->EquipItem(&CardAt(4));
    cards->InterruptEquipping();
    Frames(1);
    // Card 5 is still in the slot although card 4 was being equipped: the old card leaves only
    // when the new one is placed, not when picking starts.
    EXPECT_EQ(cards->equipSlots[0].CardID(), 5);
    EXPECT_FALSE(cards->equipSlots[0].isShaking);
    EXPECT_TRUE(cards->spawnedCardHolderOnUI->activeSelf());

    cards->UnquipItem(&CardAt(5));
    EXPECT_FALSE(CardAt(5).IsEquipped);
    EXPECT_EQ(Stored("CardsEquippedCards"), R"({"list":[-1,-1]})");

    // At level counter 3 the second slot opens once the collection starts again.
    SaveLoadManager::IncreaseFakeLevel();
    // The counter starts at 1, so two increases reach the 3 that the second slot asks for.
    SaveLoadManager::IncreaseFakeLevel();
    Restart();
    Frames(1);
    EXPECT_FALSE(cards->equipSlots[1].IsLocked());
}

// The tap-to-damage component names the equipped cards at its start, also when it starts before the
// collection that fills the slots.
TEST_F(CardsTest, TheTapperWritesTheEquippedCardsToTheLogAtItsStart) {
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::IncreaseFakeLevel(); // both slots open
    Make();
    Frames(1);
    for (int id : {3, 6}) {
        CardAt(id).AddCard(1);
        cards->EquipItem(&CardAt(id));
        // Card 3 goes into slot 0 and card 6 into slot 1. The log lines expected below follow the
        // order of the slots.
        cards->EquippedItemSlot(id == 3 ? 0 : 1);
        Frames(1);
    }
    ASSERT_EQ(Stored("CardsEquippedCards"), R"({"list":[3,6]})");

    std::vector<std::string> lines;
    // Subscribes only after the cards are equipped, so that the collected lines come from the
    // second scene. The prefix keeps out other messages of the same type.
    int id = Log::Current().Subscribe([&](LogType t, const std::string& m, const std::string&) {
        if (t == LogType::Log && m.rfind("Equipped card", 0) == 0) lines.push_back(m);
    });
    engine.scenes().LoadSceneNow("practice", nullptr);
    // The tapper is created before Make adds the collection, so at this moment there are no filled
    // slots to read. Its lines must appear all the same within the next frames.
    scene().CreateObject("tapper").AddComponent<PlayerBehaviour>();
    Make();
    Frames(3);
    Log::Current().Unsubscribe(id);
    // Both cards are at level 0, so the damage named is the first of their values, 10.
    EXPECT_EQ(lines, (std::vector<std::string>{"Equipped card Card 3: damage 10",
                                               "Equipped card Card 6: damage 10"}));
}

TEST_F(CardsTest, TheCollectionComesBackAfterARestart) {
    Make();
    Frames(1);
    CardAt(3).AddCard(5);
    panel->ShowPanel(&CardAt(3), cards);
    panel->Enhance(); // level 1, 3 left
    cards->EquipItem(&CardAt(3));
    cards->EquippedItemSlot(0);
    cards->BuyCards(7);
    OpenAndClose();
    int counter = cards->boughtCardCounter;
    // The pack was drawn with the usual spread, so its cards are not known in advance. The test
    // therefore keeps every card's record and compares all of them after the restart instead of
    // expecting fixed counts.
    std::vector<Card::SaveUnit> before;
    for (auto& c : cards->cards->cards)
        before.push_back(c.GetSaveUnit());

    Restart();
    Frames(1);
    for (auto& c : cards->cards->cards)
        EXPECT_EQ(c.GetSaveUnit(), before[static_cast<size_t>(c.ID())]) << "card " << c.ID();
    EXPECT_EQ(cards->equipSlots[0].CardID(), 3);
    EXPECT_TRUE(CardAt(3).IsEquipped);
    EXPECT_EQ(cards->boughtCardCounter, counter);
    // The tile shows the level counted from 1, so stored level 1 reads as 2.
    EXPECT_EQ(Tile(3).levelText->text, "2");
}

TEST_F(CardsTest, ADamagedStoredCollectionIsReportedPreservedAndDoesNotCrash) {
    // The text breaks off in the middle of a record. The collection must start with locked cards,
    // name the key in an error and keep the unreadable text under the same key with .corrupt
    // added, so that it is not lost when the collection is next stored.
    store.SetString("CardsCardLevels", "{\"list\":[{\"id\":0,\"count\":");
    Make();
    Frames(1);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& m) {
        return m.find("CardsCardLevels") != std::string::npos;
    }));
    EXPECT_EQ(store.GetString("CardsCardLevels.corrupt"), "{\"list\":[{\"id\":0,\"count\":");
    EXPECT_TRUE(CardAt(0).IsLocked());

    // Lists the collection cannot have written: too long, negative values, unknown or repeated ids, too
    // short.
    std::string entries;
    // Writes 25 records for 20 cards, so ids 20 to 24 match no card. Card 1 carries a count of -4,
    // which must read as 0, while the valid records around it, such as that of card 19, keep their
    // 2.
    for (int i = 0; i < 25; ++i)
        entries += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) +
                   ",\"count\":" + (i == 1 ? "-4" : "2") + ",\"level\":1}";
    store.SetString("CardsCardLevels", "{\"list\":[" + entries + "]}");
    // This list is one entry short for two slots, and its only id, 99, is no card of the
    // collection.
    store.SetString("CardsEquippedCards", "{\"list\":[99]}");
    errors.clear();
    Restart();
    Frames(1);
    EXPECT_EQ(CardAt(19).CardCount(), 2);
    EXPECT_EQ(CardAt(1).CardCount(), 0);
    EXPECT_TRUE(cards->equipSlots[0].IsEmpty());
    EXPECT_TRUE(cards->equipSlots[1].IsEmpty());
    EXPECT_GE(errors.size(), 3u);

    store.SetString("CardsEquippedCards", "{\"list\":[7,7]}");
    // Opens the second slot as well, so that it is empty because card 7 already sits in the first
    // and not because it is locked.
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::IncreaseFakeLevel();
    Restart();
    Frames(1);
    EXPECT_EQ(cards->equipSlots[0].CardID(), 7);
    EXPECT_TRUE(cards->equipSlots[1].IsEmpty()) << "a card sits in one slot at most";
}

// Crafted counts and levels that pass the store's check sums read within what play can reach, so that the
// next pack's cards and count, and the next level shown, never overflow.
TEST_F(CardsTest, CraftedCountsAndLevelsReadWithinWhatPlayCanReach) {
    // Both numbers are the largest a 32-bit int holds, so adding a single card or showing level +
    // 1 would overflow if they were taken over unchanged. The level is cut to the last one of the
    // card's rarity and the count to kMaxCount.
    store.SetString("CardsCardLevels", "{\"list\":[{\"id\":0,\"count\":2147483647,\"level\":2147483647}]}");
    SaveLoadManager::SetCardCounter("CardsBoughtCards", INT32_MAX, INT32_MAX);
    Make();
    Frames(1);
    EXPECT_EQ(CardAt(0).Level(), Keldo::Cards::Card::MaxLevel(cards->neededCardCountsPerRarity, CardAt(0)));
    EXPECT_EQ(CardAt(0).CardCount(), Keldo::Cards::Card::kMaxCount);
    EXPECT_EQ(cards->boughtCardCounter, Keldo::Cards::Card::kMaxCount);
    EXPECT_TRUE(cards->BuyCards(10));
    // An overflow would show as a negative counter. The limit applies when the counter is read, so
    // a pack bought afterwards may pass it by its own ten cards.
    EXPECT_GT(cards->boughtCardCounter, 0);
    EXPECT_LE(cards->boughtCardCounter, Keldo::Cards::Card::kMaxCount + 10);
}

// --- Views ---------------------------------------------------------------------------------------------

TEST_F(CardsTest, TilesShowLockLevelAndProgress) {
    Make();
    Frames(1);
    // Card 0 is Common: it needs 2 at level 0, 4 at level 1.
    CardBehaviour& tile = Tile(0);
    EXPECT_TRUE(tile.lockCover->activeSelf());
    EXPECT_FALSE(tile.upgradeHodler->activeSelf());
    // Even a locked tile shows a level, since the text is the level plus one.
    EXPECT_EQ(tile.levelText->text, "1");
    EXPECT_TRUE(tile.rarenesses[0]->activeSelf());
    EXPECT_FALSE(tile.rarenesses[1]->activeSelf());

    struct {
        int level, count;
        std::string text;
        float slider;
        bool ready;
    } cases[] = {{1, 3, "3/4", 0.75f, false}, {1, 5, "5/4", 1.0f, true}, {0, 1, "1/2", 0.5f, false}};
    // The fields are written directly, so the tile has to be told to refresh. With 5 held of 4
    // needed the text shows the surplus, but the slider stops at 1.
    for (auto c : cases) {
        CardAt(0)._level = c.level;
        CardAt(0)._cardCount = c.count;
        tile.UpdateUI();
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(tile.lockCover->activeSelf());
        EXPECT_TRUE(tile.upgradeHodler->activeSelf());
        EXPECT_EQ(tile.upgradeText->text, c.text);
        EXPECT_FLOAT_EQ(tile.upgradeSlider->value(), c.slider);
        EXPECT_EQ(tile.readyToUpgrade->activeSelf(), c.ready);
        EXPECT_EQ(tile.normalUpgrade->activeSelf(), !c.ready);
    }
    // A rarity whose row is {0} needs nothing: empty text, progress hidden although unlocked.
    cards->neededCardCountsPerRarity[0] = Keldo::Helpers::SerializedArray<int>(1);
    tile.UpdateUI();
    EXPECT_EQ(tile.upgradeText->text, "");
    EXPECT_FALSE(tile.upgradeHodler->activeSelf());
}

TEST_F(CardsTest, TheDetailPanelShowsTheCardsRowsAndButtons) {
    Make();
    Frames(1);
    Card& c = CardAt(2); // damage and effect
    c._level = 2;
    c._cardCount = 1;
    // The card gets the count stat without any values for it, so its row must appear with an empty
    // text rather than a made-up number.
    c._statType = c._statType | CardStatType::count;
    Tile(2).OnClicked();
    ASSERT_TRUE(panel->IsActive());
    EXPECT_TRUE(panel->frame->activeSelf());
    EXPECT_EQ(panel->nameText->text, "Card 2");
    EXPECT_EQ(panel->levelText->text, "3");
    // Finds a row by its stat type. The result is dereferenced unchecked, so ask only for types
    // the panel has a row for.
    auto row = [&](CardStatType t) -> CardPanel::Stat& {
        return *std::find_if(panel->stats.begin(), panel->stats.end(), [t](auto& s) { return s.type == t; });
    };
    EXPECT_TRUE(row(CardStatType::damage).sceneObject->activeSelf());
    // Level 2 reads the third damage value, 15. The effect has only two values, so its last one,
    // 2, is shown.
    EXPECT_EQ(row(CardStatType::damage).valueText->text, "15.0");
    EXPECT_EQ(row(CardStatType::effect).valueText->text, "2.0");
    EXPECT_FALSE(row(CardStatType::defence).sceneObject->activeSelf());
    EXPECT_TRUE(row(CardStatType::count).sceneObject->activeSelf());
    EXPECT_EQ(row(CardStatType::count).valueText->text, "");
    EXPECT_EQ(panel->upgradeCardCountText->text, "1/6");
    EXPECT_TRUE(panel->equipButton->interactable());
    EXPECT_FALSE(panel->enhanceButton->interactable());
    EXPECT_TRUE(panel->equipButton->sceneObject().activeSelf());
    EXPECT_FALSE(panel->unequipButton->activeSelf());

    // Closing takes effect at once for IsActive, while the frame may stay visible for some frames,
    // hence the wait before it is checked.
    panel->Close();
    EXPECT_FALSE(panel->IsActive());
    Frames(10);
    EXPECT_FALSE(panel->frame->activeSelf());
    panel->ShowPanel(nullptr, cards);
    EXPECT_FALSE(panel->IsActive());

    // A locked card can be read but not equipped.
    Tile(6).OnClicked();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_FALSE(panel->equipButton->interactable());
    EXPECT_FALSE(panel->upgradeHolder->activeSelf());
}

TEST_F(CardsTest, EnhanceAtTheLastLevelChangesNothingButStillPlaysAndStores) {
    Make();
    Frames(1);
    Card& c = CardAt(0);
    c._level = 14;
    c._cardCount = 2000;
    panel->ShowPanel(&c, cards);
    // Removing the stored list first proves that the record found below was written by this
    // Enhance, even though neither the level nor the count changed.
    store.DeleteKey("CardsCardLevels");
    panel->Enhance();
    EXPECT_EQ(c.Level(), 14);
    EXPECT_TRUE(panel->upgradeFX->isPlaying());
    EXPECT_NE(Stored("CardsCardLevels").find(R"({"id":0,"count":2000,"level":14})"), std::string::npos);
    EXPECT_TRUE(panel->IsActive()) << "Enhance keeps the panel open";
}

} // namespace

#pragma once
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/InfoPanel.h"
#include "support/StoreFixture.h"
#include <string>

// A card collection of `cardCount` cards (ids by index, rarity cycling through the five) with tile
// views, two equip slots opening at level counters 1 and 3, a currency handler, the detail panel and the
// info panel. Make() builds the scene; Restart() builds it again on the same store.
class CardsTest : public StoreTest {
protected:
    int cardCount = 20;
    Keldo::Cards::CardsHandler* cards = nullptr;
    Keldo::Cards::CardPanel* panel = nullptr;
    CurrenciesHandler* currencies = nullptr;
    InfoPanel* info = nullptr;
    std::vector<std::string> errors;
    int logId = 0;

    CardsTest() {
        logId = platform::Log::Current().Subscribe(
            [this](platform::LogType t, const std::string& m, const std::string&) {
                if (t != platform::LogType::Log) errors.push_back(m);
            });
    }
    ~CardsTest() override { platform::Log::Current().Unsubscribe(logId); }

    static std::shared_ptr<Keldo::Cards::CardDB> Database(int n) {
        using namespace Keldo::Cards;
        auto db = std::make_shared<CardDB>();
        db->_name = "Cards";
        for (int i = 0; i < n; ++i) {
            Card c("Card " + std::to_string(i), "text", static_cast<CardRarity>(i % 5),
                   CardStatType::damage | CardStatType::effect, {10, 12, 15}, {}, {1, 2}, 0, 0, {});
            c._id = i;
            db->cards.push_back(c);
        }
        return db;
    }

    void Make(std::function<void(Keldo::Cards::CardsHandler&)> tune = nullptr);
    void Restart(std::function<void(Keldo::Cards::CardsHandler&)> tune = nullptr) {
        engine.scenes().LoadSceneNow("restarted", nullptr);
        Make(std::move(tune));
    }
    // Runs frames until the pack opening waits for its close button, closes it, and lets it finish.
    void OpenAndClose() {
        for (int i = 0; i < 1200 && !cards->boughtCardButton->activeSelf(); ++i)
            Frames(1);
        ASSERT_TRUE(cards->boughtCardButton->activeSelf());
        cards->CloseBoughtCardPanel();
        Frames(30);
        ASSERT_FALSE(cards->boughtCardPanel->activeSelf());
    }
    Keldo::Cards::CardBehaviour& Tile(int id) { return *cards->spawnedCards[static_cast<size_t>(id)]; }
    Keldo::Cards::Card& CardAt(int id) { return *cards->GetCard(id); }
    std::string Stored(const std::string& key) { return store.GetString(key); }
};

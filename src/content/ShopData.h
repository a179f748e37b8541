#pragma once
#include "game/cards/CardDB.h"
#include "game/economy/CurrencyTypes.h"
#include "game/stats/StatsDB.h"
#include "platform/render/Sprite.h"
#include <memory>
#include <string>
#include <vector>

namespace content {

// How a stat's row shows its effect.
struct StatRowLook {
    Keldo::Stats::StatTypes type = Keldo::Stats::StatTypes::Attack;
    std::string prefix, suffix;
    float multiplier = 1;
    float offset = 0;
    bool unitText = false;
};

// The tuning of the card shop (data/shop.json).
struct ShopTuning {
    CurrencyTypes buyCurrency = CurrencyTypes::Gem;
    CurrencyTypes statsCurrency = CurrencyTypes::Coins;
    int offerCards[2] = {1, 10};
    int64_t offerPrice[2] = {100, 900};
    std::vector<int> slotOpeningLevels;
    float randomRange = 0.1f;
    float maxBoughtCardPosition = 0.8f;
    Keldo::Cards::NeededCardTable neededCardCountsPerRarity;
    std::vector<int> buyUpgradeNeededCardCount;
    std::string packLevelLabel, packLevelDescription;
};

// Each loads its file from data/ and throws platform::DataError naming the file, entry and expectation.
std::shared_ptr<Keldo::Stats::StatsDB> LoadStats(std::vector<StatRowLook>* rows = nullptr);
// Cards with their drawn icons.
std::shared_ptr<Keldo::Cards::CardDB> LoadCards();
ShopTuning LoadShopTuning();

// A card's drawn picture: its shape from its first value, its colour from its rarity.
platform::Sprite CardIcon(const Keldo::Cards::Card& card);
platform::Color RarityColor(Keldo::Cards::CardRarity rarity);

} // namespace content

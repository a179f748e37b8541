/*
 * Turns stats.json, cards.json and shop.json into the databases and the tuning that the shop is
 * built from. The shop's currencies, counts and shares are checked as they are read: a bad one
 * ends in Refuse, which throws with the file, the field and what was found, so a half-filled
 * ShopTuning is not returned. Card pictures are not taken from the data; they are worked out from
 * each card's rarity and stat flags once the cards are read.
 */
#include "content/ShopData.h"
#include "platform/core/DataFile.h"
#include <algorithm>
#include <initializer_list>

namespace content {

using namespace platform;
using namespace Keldo;

namespace {
// Ends in a throw and never returns, so a checker with a return value can finish on it.
[[noreturn]] void Refuse(const DataNode& n, const std::string& expected, const std::string& found) {
    throw DataError(n.file() + ": field '" + n.path() + "': expected " + expected + ", found " + found);
}

// The spelling must be the one ToString gives, letter for letter; the four types are tried in
// turn.
CurrencyTypes Currency(const DataNode& n) {
    std::string name = n.String();
    for (CurrencyTypes t :
         {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond, CurrencyTypes::Cubes})
        if (name == ToString(t)) return t;
    Refuse(n, "Coins, Gem, Diamond or Cubes", "\"" + name + "\"");
}

int Positive(const DataNode& n) {
    int v = n.Int();
    if (v < 1) Refuse(n, "a whole number of 1 or more", std::to_string(v));
    return v;
}
} // namespace

Color RarityColor(Cards::CardRarity rarity) {
    switch (rarity) {
    case Cards::CardRarity::Common:
        return Color::FromHex(0x9aa3ad);
    case Cards::CardRarity::Uncommon:
        return Color::FromHex(0x3fc75a);
    case Cards::CardRarity::Rare:
        return Color::FromHex(0x3d8bff);
    case Cards::CardRarity::Epic:
        return Color::FromHex(0xb05cff);
    case Cards::CardRarity::Legendary:
        return Color::FromHex(0xffb300);
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    return Color::white();
}

// The first matching row of the table wins: a card with both defence and effect gets the heart,
// and one with none of the six flags keeps the circle.
Sprite CardIcon(const Cards::Card& card) {
    using Cards::CardStatType;
    struct {
        CardStatType flag;
        const char* look;
    } shapes[] = {{CardStatType::damage, "star"},    {CardStatType::defence, "heart"},
                  {CardStatType::effect, "gem"},     {CardStatType::duration, "ring"},
                  {CardStatType::coolDown, "arrow"}, {CardStatType::count, "cube"}};
    Sprite s{"circle", RarityColor(card._rarity)};
    for (auto& shape : shapes)
        if (Cards::HasAll(card._statType, shape.flag)) {
            s.look = shape.look;
            break;
        }
    return s;
}

// Looks are matched to the database by position: row i of the file takes its type from
// db->stats[i], so the database must keep the file's order and length.
std::shared_ptr<Stats::StatsDB> LoadStats(std::vector<StatRowLook>* rows) {
    DataNode file = DataFiles::Load("stats.json");
    auto db = std::make_shared<Stats::StatsDB>(Stats::StatsDB::FromData(file));
    std::vector<StatRowLook> looks;
    DataNode list = file["stats"];
    for (size_t i = 0; i < list.Size(); ++i) {
        DataNode row = list[i]["row"];
        row.OnlyFields({"prefix", "suffix", "multiplier", "offset", "unitText"});
        StatRowLook look;
        look.type = db->stats[i].statType;
        look.prefix = row["prefix"].String();
        look.suffix = row["suffix"].String();
        look.multiplier = row["multiplier"].Float();
        look.offset = row["offset"].Float();
        look.unitText = row["unitText"].Bool();
        looks.push_back(look);
    }
    // Handed over only when every row has been read, so a throw leaves the caller's vector as it
    // was.
    if (rows) *rows = std::move(looks);
    return db;
}

std::shared_ptr<Cards::CardDB> LoadCards() {
    auto db = std::make_shared<Cards::CardDB>(Cards::CardDB::FromData(DataFiles::Load("cards.json")));
    for (Cards::Card& c : db->cards)
        c._icon = CardIcon(c);
    return db;
}

ShopTuning LoadShopTuning() {
    DataNode n = DataFiles::Load("shop.json");
    n.OnlyFields({"buyCurrency", "statsCurrency", "offers", "slotOpeningLevels", "randomRange",
                  "maxBoughtCardPosition", "neededCardCountsPerRarity", "buyUpgradeNeededCardCount",
                  "packLevelText"});
    ShopTuning t;
    t.buyCurrency = Currency(n["buyCurrency"]);
    t.statsCurrency = Currency(n["statsCurrency"]);
    DataNode offers = n["offers"];
    // Exactly two, because the tuning keeps its offers in arrays of two.
    if (offers.Size() != 2) Refuse(offers, "two offers", std::to_string(offers.Size()));
    for (size_t i = 0; i < 2; ++i) {
        t.offerCards[i] = Positive(offers[i]["cards"]);
        t.offerPrice[i] = Positive(offers[i]["price"]);
    }
    // The shop's row of slots has room for four.
    DataNode slots = n["slotOpeningLevels"];
    for (size_t i = 0; i < slots.SizeAtMost(4); ++i)
        t.slotOpeningLevels.push_back(Positive(slots[i]));
    t.randomRange = n["randomRange"].Float();
    if (t.randomRange < 0 || t.randomRange > 1)
        Refuse(n["randomRange"], "a share from 0 to 1", std::to_string(t.randomRange));
    t.maxBoughtCardPosition = n["maxBoughtCardPosition"].Float();
    if (t.maxBoughtCardPosition < 0 || t.maxBoughtCardPosition > 1)
        Refuse(n["maxBoughtCardPosition"], "a share from 0 to 1", std::to_string(t.maxBoughtCardPosition));
    // A row per rarity (and a spare), an entry per card level.
    DataNode table = n["neededCardCountsPerRarity"];
    for (size_t r = 0; r < table.SizeAtMost(Cards::kRarityCount + 1); ++r) {
        DataNode row = table[r];
        // The array is as long as its own row, so rows may differ in length: a row of 2, 4 and 10
        // makes an array of three.
        Helpers::SerializedArray<int> a(static_cast<int>(row.SizeAtMost(Cards::CardDB::kMaxLevels)));
        for (size_t l = 0; l < row.Size(); ++l) {
            a[static_cast<int>(l)] = row[l].Int();
            // Zero is accepted here, unlike in the pack counts below, which go through Positive.
            if (a[static_cast<int>(l)] < 0)
                Refuse(row[l], "a count of 0 or more", std::to_string(a[static_cast<int>(l)]));
        }
        t.neededCardCountsPerRarity.push_back(a);
    }
    if (t.neededCardCountsPerRarity.empty()) Refuse(table, "one row per rarity", "no rows");
    DataNode pack = n["buyUpgradeNeededCardCount"];
    for (size_t i = 0; i < pack.SizeAtMost(Cards::CardDB::kMaxLevels); ++i)
        t.buyUpgradeNeededCardCount.push_back(Positive(pack[i]));
    if (t.buyUpgradeNeededCardCount.empty()) Refuse(pack, "at least one pack level", "an empty list");
    t.packLevelLabel = n["packLevelText"]["label"].String();
    t.packLevelDescription = n["packLevelText"]["description"].String();
    return t;
}

} // namespace content

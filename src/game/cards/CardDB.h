#pragma once
#include "game/cards/Card.h"
#include "platform/core/DataFile.h"
#include <string>
#include <vector>

namespace Keldo::Cards {

// The authored cards; a card's id is its index. The collection's store keys begin with the name.
class CardDB {
public:
    std::vector<Card> cards;
    std::string _name;
    // What a database read from data may hold: cards (each a tile of the shop's list) and levels (per-level
    // values and duplicate counts).
    static constexpr size_t kMaxCards = 256, kMaxLevels = 100;

    const std::string& Name() const { return _name; }
    int CardCount() const { return static_cast<int>(cards.size()); }
    // Null when id is outside the database.
    Card* GetCard(int id);
    const Card* GetCard(int id) const;
    void SetCard(int id, const Card& card);

    // From a data file: {"name", "cards": [{"name", "description", "rarity", "stats": [flag names],
    // "damage": [per level], "defence": [...], "effect": [...], "duration", "coolDown"}]}; the per-level
    // arrays may be left out when their flag is not set. Icons are left to the caller. Throws
    // platform::DataError naming the file, the entry and what was expected.
    static CardDB FromData(const platform::DataNode& node);
};

} // namespace Keldo::Cards

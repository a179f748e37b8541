/*
 * Builds the card collection from a data node and looks cards up by id. FromData checks each entry
 * as it reads it and throws a DataError naming the file and field, so a caller gets a complete
 * collection or none. A card's id is its index in the list, which is what lets GetCard index
 * directly.
 */
#include "game/cards/CardDB.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Keldo::Cards {

using platform::DataError;
using platform::DataNode;

namespace {
[[noreturn]] void Refuse(const DataNode& n, const std::string& expected, const std::string& found) {
    throw DataError(n.file() + ": field '" + n.path() + "': expected " + expected + ", found " + found);
}

std::vector<float> Values(const DataNode& card, const char* key, bool needed) {
    std::vector<float> out;
    if (!card.Has(key)) {
        if (needed) card[key]; // throws, naming the missing field
        return out;
    }
    DataNode list = card[key];
    for (size_t i = 0; i < list.SizeAtMost(CardDB::kMaxLevels); ++i) {
        float v = list[i].Float();
        if (!std::isfinite(v)) Refuse(list[i], "a finite number", list[i].json().Dump());
        out.push_back(v);
    }
    // An empty list would make the stat read as 0 at each level, so a stat the card declares must
    // have a value.
    if (needed && out.empty()) Refuse(list, "at least one value per level", "an empty list");
    return out;
}
} // namespace

Card* CardDB::GetCard(int id) {
    // The pointer refers into the vector and becomes invalid if cards grows and reallocates.
    return id < 0 || id >= CardCount() ? nullptr : &cards[static_cast<size_t>(id)];
}

const Card* CardDB::GetCard(int id) const {
    return const_cast<CardDB*>(this)->GetCard(id);
}

void CardDB::SetCard(int id, const Card& card) {
    // The whole card is assigned, _id included, so the caller must pass one whose _id equals id.
    // An id out of range is ignored.
    if (Card* c = GetCard(id)) *c = card;
}

CardDB CardDB::FromData(const DataNode& node) {
    CardDB db;
    db._name = node["name"].String();
    if (db._name.empty()) Refuse(node["name"], "a name (the store keys begin with it)", "an empty text");
    DataNode list = node["cards"];
    for (size_t i = 0; i < list.SizeAtMost(kMaxCards); ++i) {
        DataNode e = list[i];
        e.OnlyFields({"name", "description", "rarity", "stats", "damage", "defence", "effect", "duration",
                      "coolDown"});
        DataNode rarityNode = e["rarity"];
        auto rarity = RarityFromName(rarityNode.String());
        if (!rarity)
            Refuse(rarityNode, "Common, Uncommon, Rare, Epic or Legendary",
                   "\"" + rarityNode.String() + "\"");
        // Gathered before the card is built, because the flags decide which fields are required.
        // With stats of damage and coolDown those two must be present, while a missing effect
        // gives an empty list and a missing duration gives 0.
        CardStatType flags = CardStatType::none;
        DataNode stats = e["stats"];
        for (size_t s = 0; s < stats.SizeAtMost(8); ++s) {
            auto flag = CardStatTypeFromName(stats[s].String());
            if (!flag)
                Refuse(stats[s], "damage, defence, duration, coolDown, effect or count",
                       "\"" + stats[s].String() + "\"");
            flags = flags | *flag;
        }
        Card card(e["name"].String(), e["description"].String(), *rarity, flags,
                  Values(e, "damage", HasAll(flags, CardStatType::damage)),
                  Values(e, "defence", HasAll(flags, CardStatType::defence)),
                  Values(e, "effect", HasAll(flags, CardStatType::effect)),
                  HasAll(flags, CardStatType::duration) ? e["duration"].Float() : e.Float("duration", 0),
                  HasAll(flags, CardStatType::coolDown) ? e["coolDown"].Float() : e.Float("coolDown", 0), {});
        if (card._name.empty()) Refuse(e["name"], "a card name", "an empty text");
        // Reordering the data therefore changes the ids, and saved progress refers to cards by id.
        card._id = static_cast<int>(i);
        db.cards.push_back(std::move(card));
    }
    return db;
}

} // namespace Keldo::Cards

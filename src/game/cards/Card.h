#pragma once
#include "game/cards/CardRarity.h"
#include "game/cards/CardStatType.h"
#include "platform/render/Sprite.h"
#include "shared/helpers/SerializedArray.h"
#include <memory>
#include <string>
#include <vector>

namespace Keldo::Cards {

// The duplicate table: row = rarity, entry = level; the duplicates a card of that rarity spends at that
// level to reach the next one.
using NeededCardTable = std::vector<Helpers::SerializedArray<int>>;

// One collectible: its authored description and its progress (level, duplicates held, equipped).
class Card {
public:
    // The stored progress of one card.
    struct SaveUnit {
        int id = 0, count = 0, level = 0;
        SaveUnit() = default;
        SaveUnit(int id_, int count_, int level_) : id(id_), count(count_), level(level_) {}
        void Deconstruct(int& outCount, int& outLevel) const {
            outCount = count;
            outLevel = level;
        }
        template <class V>
        void Visit(V& v) {
            v("id", id);
            v("count", count);
            v("level", level);
        }
        bool operator==(const SaveUnit&) const = default;
    };

    Card() = default;
    Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
         std::vector<float> damage, std::vector<float> defence, std::vector<float> effect, float duration,
         float coolDown, platform::Sprite icon);
    // A copy that is not equipped; the per-level arrays are shared with the source.
    Card(const Card& card);
    Card(const Card& card, std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
         float duration, float coolDown);
    Card& operator=(const Card&) = default;

    int _id = 0;
    CardRarity _rarity = CardRarity::Common;
    CardStatType _statType = CardStatType::none;
    std::string _name;
    std::string _description;
    std::shared_ptr<const std::vector<float>> _damage, _defence, _effect;
    float _duration = 0;
    float _coolDown = 0;
    platform::Sprite _icon;
    int _level = 0;
    int _cardCount = 0;
    bool IsEquipped = false;

    int ID() const { return _id; }
    CardRarity Rarity() const { return _rarity; }
    CardStatType StatType() const { return _statType; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    // The value at the card's level, the index clamped into the array; 0 for an empty array.
    float Damage() const { return AtLevel(_damage); }
    float Defence() const { return AtLevel(_defence); }
    float Effect() const { return AtLevel(_effect); }
    float Duration() const { return _duration; }
    float CoolDown() const { return _coolDown; }
    const platform::Sprite& Icon() const { return _icon; }
    int Level() const { return _level; }
    int CardCount() const { return _cardCount; }
    // Never obtained: level 0 and no duplicates.
    bool IsLocked() const { return _level == 0 && _cardCount == 0; }
    bool IsReadyToUpgrade(const NeededCardTable& table) const;

    SaveUnit GetSaveUnit() const { return {_id, _cardCount, _level}; }
    // Level and duplicates from a saved unit (its id is not used), or both 0 without one.
    void Load(const SaveUnit* savedValue);
    void AddCard(int amount) { _cardCount += amount; }
    // One level up when the duplicates suffice and the table has a level left.
    void LevelUp(const NeededCardTable& table);
    Card Clone() const { return Card(*this); }

    // Same card: the same id.
    bool operator==(const Card& o) const { return _id == o._id; }

    // The duplicate table's rules for a card: its needed count (the entry at its level, capped at the row's
    // last) and whether its level has run past its row.
    static int GetNeededCard(const NeededCardTable& table, const Card& card);
    static bool IsCardMaxedOut(const NeededCardTable& table, const Card& card);
    // The highest level the table lets a card reach (the length of its row).
    static int MaxLevel(const NeededCardTable& table, const Card& card);

    // Duplicates a stored card may hold, far beyond play: a crafted count above it reads as it, so that
    // adding cards can never overflow.
    static constexpr int kMaxCount = 1000000;

private:
    float AtLevel(const std::shared_ptr<const std::vector<float>>& values) const;
};

// Two possibly absent cards are the same when both are absent or both have one id.
inline bool SameCard(const Card* a, const Card* b) {
    return (!a && !b) || (a && b && *a == *b);
}

} // namespace Keldo::Cards

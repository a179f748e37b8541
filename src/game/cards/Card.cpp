/*
 * Holds a card's authored values and its progress, and applies the duplicate table to it. Row
 * picks the table line for the card's rarity, and the needed count, the level limit and the
 * upgrade checks all build on it. LevelUp is where duplicates are spent, while the per-level stats
 * follow _level through AtLevel.
 */
#include "game/cards/Card.h"
#include <algorithm>

namespace Keldo::Cards {

namespace {
std::shared_ptr<const std::vector<float>> Share(std::vector<float> v) {
    return std::make_shared<const std::vector<float>>(std::move(v));
}
const Helpers::SerializedArray<int>* Row(const NeededCardTable& table, const Card& card) {
    if (table.empty()) return nullptr;
    // A rarity beyond the table uses its last row, so a table of 3 rows serves rarity 4 from row
    // 2.
    int r = std::clamp(static_cast<int>(card._rarity), 0, static_cast<int>(table.size()) - 1);
    return &table[static_cast<size_t>(r)];
}
} // namespace

Card::Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
           std::vector<float> damage, std::vector<float> defence, std::vector<float> effect, float duration,
           float coolDown, platform::Sprite icon)
    : _rarity(rarity), _statType(statType), _name(std::move(name)), _description(std::move(description)),
      _damage(Share(std::move(damage))), _defence(Share(std::move(defence))),
      _effect(Share(std::move(effect))), _duration(duration), _coolDown(coolDown), _icon(std::move(icon)) {
}

// Copying clears IsEquipped, but the defaulted assignment operator copies it. Declaring this
// constructor also means there is no implicit move, so std::move on a Card ends up here.
Card::Card(const Card& card)
    : _id(card._id), _rarity(card._rarity), _statType(card._statType), _name(card._name),
      _description(card._description), _damage(card._damage), _defence(card._defence), _effect(card._effect),
      _duration(card._duration), _coolDown(card._coolDown), _icon(card._icon), _level(card._level),
      _cardCount(card._cardCount), IsEquipped(false) {
}

Card::Card(const Card& card, std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
           float duration, float coolDown)
    : Card(card) {
    // New arrays replace the shared pointers, so the source card keeps its own values.
    _damage = Share(std::move(damage));
    _defence = Share(std::move(defence));
    _effect = Share(std::move(effect));
    _duration = duration;
    _coolDown = coolDown;
}

float Card::AtLevel(const std::shared_ptr<const std::vector<float>>& values) const {
    if (!values || values->empty()) return 0;
    // With 5 values, level 7 reads index 4, the last one.
    return (*values)[static_cast<size_t>(std::clamp(_level, 0, static_cast<int>(values->size()) - 1))];
}

int Card::GetNeededCard(const NeededCardTable& table, const Card& card) {
    const auto* row = Row(table, card);
    if (!row || row->Length() == 0) return 0;
    return (*row)[std::clamp(card._level, 0, row->Length() - 1)];
}

int Card::MaxLevel(const NeededCardTable& table, const Card& card) {
    const auto* row = Row(table, card);
    return row ? row->Length() : 0;
}

bool Card::IsCardMaxedOut(const NeededCardTable& table, const Card& card) {
    const auto* row = Row(table, card);
    // A row of 4 entries covers the steps from levels 0 to 3, so level 4 is maxed out. A missing
    // row counts as maxed out too.
    return !row || card._level >= row->Length();
}

bool Card::IsReadyToUpgrade(const NeededCardTable& table) const {
    int n = GetNeededCard(table, *this);
    return n != 0 && _cardCount >= n;
}

void Card::Load(const SaveUnit* savedValue) {
    _level = savedValue ? savedValue->level : 0;
    _cardCount = savedValue ? savedValue->count : 0;
}

void Card::LevelUp(const NeededCardTable& table) {
    // Needed before the count check, because GetNeededCard still returns the row's last entry
    // beyond its end.
    if (IsCardMaxedOut(table, *this)) return;
    int n = GetNeededCard(table, *this);
    if (n == 0 || _cardCount < n) return;
    ++_level;
    // What is left carries over: 7 held with 5 needed leaves 2.
    _cardCount -= n;
}

} // namespace Keldo::Cards

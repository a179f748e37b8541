/*
 * Keeps one stat's level, its effect and its prices in step. The effect is a cached value derived
 * from the level, so Load, Upgrade and Restore recompute it whenever they set the level. Load and
 * Save share the type's name as store key.
 */
#include "game/stats/Stat.h"
#include "game/persistence/SaveLoadManager.h"
#include <algorithm>

namespace Keldo::Stats {

Stat::Stat(std::string name_, std::string description_, platform::Sprite icon_, int maxLevel_,
           float baseValue_, float ceilValue_, StatTypes statType_)
    : statType(statType_), baseValue(baseValue_), ceilValue(ceilValue_), maxLevel(maxLevel_),
      name(std::move(name_)), description(std::move(description_)), icon(std::move(icon_)) {
}

// With maxLevel 10, baseValue 1 and ceilValue 3, level 5 gives t 0.5 and effect 2; level 11 is
// held at 3.
float Stat::EffectAt(int atLevel) const {
    float t = maxLevel > 0
                  ? std::clamp(static_cast<float>(atLevel) / static_cast<float>(maxLevel), 0.0f, 1.0f)
                  : 1.0f;
    return baseValue + (ceilValue - baseValue) * t;
}

float Stat::PriceAt(int atLevel) const {
    if (prices.empty()) return 0;
    return prices[static_cast<size_t>(std::clamp(atLevel, 0, static_cast<int>(prices.size()) - 1))];
}

void Stat::Load() {
    // A stored level past the ladder (a crafted save) reads as its end.
    level = std::clamp(SaveLoadManager::GetStat(ToString(statType)), 0, std::max(maxLevel, 0));
    effectMagnitude = EffectAt(level);
}

void Stat::Save() const {
    SaveLoadManager::SetStat(ToString(statType), level);
}

// Does not test maxLevel itself; StatUnit::Buy asks CanBuy before the call gets here.
void Stat::Upgrade() {
    ++level;
    effectMagnitude = EffectAt(level);
    Save();
}

void Stat::Restore(int atLevel) {
    level = atLevel;
    effectMagnitude = EffectAt(level);
}

void Stat::GetEffectValues(float& from, float& to) const {
    from = EffectAt(level);
    to = EffectAt(level + 1);
}

} // namespace Keldo::Stats

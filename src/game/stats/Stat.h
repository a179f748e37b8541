#pragma once
#include "game/stats/StatTypes.h"
#include "platform/render/Sprite.h"
#include <string>
#include <vector>

namespace Keldo::Stats {

// One permanent stat: its level lives in the store; its effect grows linearly from baseValue at level 0
// to ceilValue at maxLevel and stays there. prices[l] is the price of the purchase from level l to l + 1.
class Stat {
public:
    Stat() = default;
    Stat(std::string name, std::string description, platform::Sprite icon, int maxLevel, float baseValue,
         float ceilValue, StatTypes statType);

    StatTypes statType = StatTypes::Attack;
    float baseValue = 0;
    float ceilValue = 0;
    float effectMagnitude = 0;
    int level = 0;
    int maxLevel = 1;
    std::string name;
    std::string description;
    platform::Sprite icon;
    std::vector<float> prices;

    // Level from the store, effect from the level. Init is the same.
    void Load();
    void Init() { Load(); }
    void Save() const;
    // One level up, stored at once.
    void Upgrade();
    // Puts the level back in play without storing it: a purchase whose commit failed.
    void Restore(int atLevel);
    float GetEffect() const { return effectMagnitude; }
    // The effect at the current level and at the next.
    void GetEffectValues(float& from, float& to) const;
    float EffectAt(int atLevel) const;
    // The price of the purchase from atLevel; the last price once the table ends.
    float PriceAt(int atLevel) const;
    void Assign(int id) { id_ = id; }

    StatTypes StatType() const { return statType; }
    int MaxLevel() const { return maxLevel; }
    int Level() const { return level; }
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
    const platform::Sprite& Icon() const { return icon; }
    int ID() const { return id_; }

private:
    int id_ = 0;
};

} // namespace Keldo::Stats

#pragma once
#include <string>
#include <vector>

namespace content {

// The game's own numbers (data/tuning/game.json).
struct GameTuning {
    int levelCountOfGame = 10;
    int levelEndPrizeMoney = 50;
    int maxLevelPrizeIconCount = 10;
    // The incremental upgrades: base price by level, the growth of each level's price past the list's end,
    // and the spawn bar's fill per tap.
    std::vector<int> incrementalPrices;
    float incrementalPriceGrowth = 1.25f;
    float tapBarAddValue = 0.1f;

    static GameTuning Load(const std::string& file = "tuning/game.json");
};

} // namespace content

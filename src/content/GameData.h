#pragma once
#include "platform/core/Vector3.h"
#include <array>
#include <string>
#include <vector>

namespace content {

// The per-kind tables of the soldiers (data/soldiers.json), indexed by soldier index 0 to 9.
struct SoldierKinds {
    static constexpr int kKinds = 10;
    std::array<float, kKinds> damageValues{}, defenceValues{}, healthValues{}, attackValues{}, attackDelays{};
    std::array<platform::Vector3, kKinds> rangeBoxes{};
    std::vector<int> neededExp{3, 4, 6, 16, 18, 20};
    float sliderSpeed = 0.2f;
    int towerSoldierIndex = 3;

    // Reads and checks the file; throws platform::DataError naming the file, the entry and what was expected.
    static SoldierKinds Load(const std::string& file = "tuning/soldier_kinds.json");
};

// The game's own numbers (data/game.json).
struct GameTuning {
    int levelCountOfGame = 10;
    int levelEndPrizeMoney = 50;
    int maxLevelPrizeIconCount = 10;

    static GameTuning Load(const std::string& file = "tuning/game.json");
};

// One level's layout (data/levels/levelNN.json): the lane's length along z from the player's tower at 0 to
// the enemy's, and where the trenches lie.
struct LevelLayout {
    float laneLength = 44;
    std::vector<float> trenches;
    std::vector<std::string> obstacles; // names, placed by the obstacles' own change

    // Where the player's base and the tile grid lie; the first trench must lie beyond firstTrenchMin().
    static constexpr float kPlayerBaseZ = 3.0f;
    static constexpr float kTileRows = 4, kTileStep = 2.3f;
    static float firstTrenchMin() { return kPlayerBaseZ + 2.0f + kTileRows * kTileStep + 1.5f; }
    float enemyBaseZ() const { return laneLength - kPlayerBaseZ; }

    static std::string FileOf(int level);
    static LevelLayout Load(int level);
};

// Loads every data file the game reads, so a fault stops the program before the first scene.
void CheckGameData();

} // namespace content

#pragma once
#include "platform/core/Vector3.h"
#include <optional>
#include <string>
#include <vector>

namespace content {

// A level's obstacles: mine fields at lane points, a river and a bridge across the lane at a z, and the
// recurring artillery strike. What is absent is switched off.
struct ObstacleLayout {
    std::vector<platform::Vector3> mines; // (x, 0, z)
    std::optional<float> river, bridge;   // z of the stretch's middle
    bool artillery = false;

    // Half the depth along z that each kind takes on the lane.
    static constexpr float kMineHalfDepth = 1.5f, kRiverHalfDepth = 1.5f, kBridgeHalfDepth = 5.2f;
};

// How hard a level is (the "difficulty" object of its file): both towers' health; for the enemy spawner,
// how many seconds sooner the stronger kinds come, the player's lead in soldiers past which it catches up,
// how far the catch-up's power thresholds are lowered, its power lead past which it waits, and its waits
// between two soldiers and between groups; what a soldier's new kind lacks in health and attack after a
// level-up. A field the file leaves out follows the level number as the game's rules give it.
struct LevelDifficulty {
    int towerHealth = 0;
    float enemyTierShift = 0;
    int enemyCatchUpLead = 0, enemyCatchUpShift = 0, enemyBrakeLead = 0;
    float enemySoldierWait = 0, enemyGroupWait = 0;
    float levelUpHealthLoss = 0, levelUpAttackLoss = 0;

    static LevelDifficulty RulesFor(int level);
};

// One level's layout (data/levels/levelNN.json): the lane's length along z from the player's tower at 0 to
// the enemy's, where the trenches lie, its obstacles and its difficulty.
struct LevelLayout {
    float laneLength = 44;
    std::vector<float> trenches;
    ObstacleLayout obstacles;
    LevelDifficulty difficulty;

    // Where the player's base and the tile grid lie; the first trench must lie beyond firstTrenchMin().
    static constexpr float kPlayerBaseZ = 3.0f;
    static constexpr float kTileRows = 4, kTileStep = 2.3f;
    static float firstTrenchMin() { return kPlayerBaseZ + 2.0f + kTileRows * kTileStep + 1.5f; }
    float enemyBaseZ() const { return laneLength - kPlayerBaseZ; }

    static std::string FileOf(int level);
    static LevelLayout Load(int level);
};

} // namespace content

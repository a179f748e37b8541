/*
 * Reads a level's JSON file into a LevelLayout and checks the places on the lane while doing so.
 * Load takes the lane length first, then the trenches, then the obstacles, because each step's
 * limits come from the ones before it: the length fixes the enemy's base, and ObstacleZ compares
 * with the trenches already stored. The difficulty starts from the rules for the level number, and
 * the file then overwrites single fields.
 */
#include "content/LevelLayout.h"
#include "content/DataFields.h"
#include "content/TuningReader.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/spawning/SpawnManager.h"
#include <cmath>
#include <cstdio>

namespace content {

using platform::DataError;
using platform::DataNode;
using namespace fields;

namespace {
// An obstacle's z: on the lane between the tile grid and the enemy's base, clear of every trench and of the
// obstacles placed before it (each given as its z and half depth).
float ObstacleZ(const DataNode& n, const LevelLayout& l, float halfDepth,
                std::vector<std::pair<float, float>>& placed) {
    // On a lane of 44 the enemy's base is at 41 and firstTrenchMin() is 15.7, so a river or mine
    // field (half depth 1.5) may lie from 15.7 to 36.5 and the bridge (5.2) from 19.4 to 32.8.
    float z = Ranged(n, LevelLayout::firstTrenchMin() + halfDepth - 1.5f, l.enemyBaseZ() - 3 - halfDepth);
    for (float t : l.trenches)
        if (std::abs(z - t) < halfDepth + 0.5f)
            Bad(n, "a place at least " + Text(halfDepth + 0.5f) + " from every trench",
                "the trench at " + Text(t));
    // Only z counts, so two mine fields at the same z clash even on opposite sides of the lane.
    // Edges may touch: with a river at 20, a mine field at 23 passes and one at 22.9 does not.
    for (auto [oz, oh] : placed)
        if (std::abs(z - oz) < halfDepth + oh)
            Bad(n, "a place clear of the other obstacles", "an overlap with the one at " + Text(oz));
    placed.emplace_back(z, halfDepth);
    return z;
}

ObstacleLayout LoadObstacles(const DataNode& o, const LevelLayout& l) {
    if (!o.json().IsObject()) o.Fail("an object with \"mines\", \"river\", \"bridge\" and \"artillery\"");
    for (const std::string& key : o.Keys())
        if (key != "mines" && key != "river" && key != "bridge" && key != "artillery")
            Bad(o[key], "one of \"mines\", \"river\", \"bridge\", \"artillery\"", "\"" + key + "\"");
    ObstacleLayout out;
    // Shared by all three kinds, which are read as river, bridge, mines whatever the file's order,
    // so a clash is reported at the later of these. Artillery takes no place.
    std::vector<std::pair<float, float>> placed;
    if (o.Has("river")) out.river = ObstacleZ(o["river"], l, ObstacleLayout::kRiverHalfDepth, placed);
    if (o.Has("bridge")) out.bridge = ObstacleZ(o["bridge"], l, ObstacleLayout::kBridgeHalfDepth, placed);
    if (o.Has("mines")) {
        DataNode mines = o["mines"];
        if (!mines.json().IsArray()) mines.Fail("an array of [x, z] mine field places");
        for (size_t i = 0; i < mines.Size(); ++i) {
            DataNode m = Sized(mines[i], 2);
            float x = Ranged(m[0], -4.5f, 4.5f);
            out.mines.push_back({x, 0, ObstacleZ(m[1], l, ObstacleLayout::kMineHalfDepth, placed)});
        }
    }
    out.artillery = o.Bool("artillery", false);
    return out;
}
} // namespace

LevelDifficulty LevelDifficulty::RulesFor(int level) {
    LevelDifficulty d;
    d.towerHealth = TowerBehaviour::HealthFor(level);
    d.enemyTierShift = SpawnManager::TierShiftFor(level);
    d.enemyCatchUpLead = SpawnManager::kCatchUpLead;
    d.enemyCatchUpShift = SpawnManager::CatchUpShiftFor(level);
    d.enemyBrakeLead = SpawnManager::BrakeLeadFor(level);
    d.enemySoldierWait = SpawnManager::SoldierWaitFor(level);
    d.enemyGroupWait = SpawnManager::GroupWaitFor(level);
    d.levelUpHealthLoss = SoldierCombat::HealthLossFor(level);
    d.levelUpAttackLoss = SoldierCombat::AttackLossFor(level);
    return d;
}

std::string LevelLayout::FileOf(int level) {
    char b[32];
    // Two digits are a minimum: level 7 gives level07 and level 100 gives level100. Even the
    // longest int fits the 32 bytes.
    std::snprintf(b, sizeof b, "levels/level%02d.json", level);
    return b;
}

LevelLayout LevelLayout::Load(int level) {
    DataNode d = platform::DataFiles::Load(FileOf(level));
    OnlyFields(d, {"laneLength", "trenches", "obstacles", "difficulty"});
    LevelLayout l;
    l.laneLength = Ranged(d["laneLength"], 30, 200);
    DataNode trenches = d["trenches"];
    if (!trenches.json().IsArray()) trenches.Fail("an array of trench positions");
    float last = 0;
    for (size_t i = 0; i < trenches.Size(); ++i) {
        float lo = i == 0 ? firstTrenchMin() : last + 6;
        float hi = l.enemyBaseZ() - 5;
        // On a lane of 44 the last trench may lie at 36. After trenches at 16, 22, 28 and 34 the
        // next would start at 40, so no value could pass and the message says so.
        if (lo > hi) Bad(trenches[i], "no further trench (the lane is full)", Text(trenches[i].Float()));
        last = Ranged(trenches[i], lo, hi);
        l.trenches.push_back(last);
    }
    l.obstacles = LoadObstacles(d["obstacles"], l);
    // The rules go in first because the reader below is given these same fields; a field the file
    // leaves out keeps the rule's value.
    l.difficulty = LevelDifficulty::RulesFor(level);
    if (d.Has("difficulty")) {
        LevelDifficulty& f = l.difficulty;
        TuningReader(d["difficulty"])
            .Read("towerHealth", f.towerHealth, 1, 1000000)
            .Read("enemyTierShift", f.enemyTierShift, -3600, 3600)
            .Read("enemyCatchUpLead", f.enemyCatchUpLead, 0, 10000)
            .Read("enemyCatchUpShift", f.enemyCatchUpShift, -10000, 10000)
            .Read("enemyBrakeLead", f.enemyBrakeLead, -10000, 10000)
            .Read("enemySoldierWait", f.enemySoldierWait, 0.05f, 60)
            .Read("enemyGroupWait", f.enemyGroupWait, 0.1f, 600)
            .Read("levelUpHealthLoss", f.levelUpHealthLoss, -1000, 1000)
            .Read("levelUpAttackLoss", f.levelUpAttackLoss, -100, 100)
            .Done();
    }
    return l;
}

} // namespace content

/*
 * Loads the soldier numbers, the game tuning and the level layouts from JSON and refuses faulty
 * values with a DataError that names the file and the field. Each loader first rejects unknown
 * keys, then passes its values through the range and size checks, so a bad file throws instead of
 * returning a half-filled struct. In a level the order counts: the lane's length comes before the
 * trenches it bounds, and the trenches before the obstacles that must keep clear of them.
 * Difficulty starts from the rules for the level's number, and the file may override it.
 */
#include "content/GameData.h"
#include "content/TuningReader.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include <cmath>
#include <cstdio>

namespace content {

using platform::DataError;
using platform::DataNode;

namespace {
// Does not return, so code after a failed check can rely on the value being in range.
[[noreturn]] void Bad(const DataNode& n, const std::string& expected, const std::string& found) {
    throw DataError(n.file() + ": field '" + n.path() + "': expected " + expected + ", found " + found);
}
// %g keeps the messages short: 0.5 reads "0.5", where std::to_string would give "0.500000".
std::string Text(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}
float Ranged(const DataNode& n, float lo, float hi) {
    float v = n.Float();
    // NaN compares false with both bounds and would pass them, hence the isfinite test. The bounds
    // themselves are allowed.
    if (!std::isfinite(v) || v < lo || v > hi)
        Bad(n, "a number from " + Text(lo) + " to " + Text(hi), Text(v));
    return v;
}
int RangedInt(const DataNode& n, int lo, int hi) {
    int v = n.Int();
    if (v < lo || v > hi)
        Bad(n, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), std::to_string(v));
    return v;
}
const DataNode& Sized(const DataNode& n, size_t count) {
    if (n.Size() != count || !n.json().IsArray())
        Bad(n, "an array of " + std::to_string(count) + " entries",
            n.json().IsArray() ? std::to_string(n.Size()) + " entries" : "another kind");
    // Returns its own argument, so a caller that passes a temporary must copy the result in the
    // same statement.
    return n;
}
// A field the loader does not know is a typo: refuse it, naming the fields there are.
void OnlyFields(const DataNode& n, std::initializer_list<const char*> known) {
    // Stops at the first unknown key. Missing fields are not noticed here; they are left to the
    // reads that follow.
    for (const std::string& key : n.Keys()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (ok) continue;
        std::string list;
        for (const char* k : known)
            list += (list.empty() ? "" : ", ") + std::string(k);
        throw DataError(n.file() + ": unknown field '" + key + "' (expected " + list + ")");
    }
}
// N comes from the target array, so the file must hold exactly as many entries as the struct has
// places.
template <size_t N>
void Table(const DataNode& root, const char* key, std::array<float, N>& out, float lo, float hi) {
    DataNode n = root[key];
    Sized(n, N);
    for (size_t i = 0; i < N; ++i)
        out[i] = Ranged(n[i], lo, hi);
}

// An obstacle's z: on the lane between the tile grid and the enemy's base, clear of every trench and of the
// obstacles placed before it (each given as its z and half depth).
float ObstacleZ(const DataNode& n, const LevelLayout& l, float halfDepth,
                std::vector<std::pair<float, float>>& placed) {
    // The near edge may start 1.5 before the first place allowed for a trench, and the far edge
    // must end at least 3 short of the enemy's base.
    float z = Ranged(n, LevelLayout::firstTrenchMin() + halfDepth - 1.5f, l.enemyBaseZ() - 3 - halfDepth);
    // With a half depth of 1, a trench at 20 rules out centres between 18.5 and 21.5; those two
    // values themselves pass.
    for (float t : l.trenches)
        if (std::abs(z - t) < halfDepth + 0.5f)
            Bad(n, "a place at least " + Text(halfDepth + 0.5f) + " from every trench",
                "the trench at " + Text(t));
    // Obstacles may touch: half depths of 1 and 2 allow centres exactly 3 apart.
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
    // Shared by the river, the bridge and the mines, read in that order, so an overlap is reported
    // on the later one.
    std::vector<std::pair<float, float>> placed;
    if (o.Has("river")) out.river = ObstacleZ(o["river"], l, ObstacleLayout::kRiverHalfDepth, placed);
    if (o.Has("bridge")) out.bridge = ObstacleZ(o["bridge"], l, ObstacleLayout::kBridgeHalfDepth, placed);
    if (o.Has("mines")) {
        DataNode mines = o["mines"];
        if (!mines.json().IsArray()) mines.Fail("an array of [x, z] mine field places");
        for (size_t i = 0; i < mines.Size(); ++i) {
            DataNode m = Sized(mines[i], 2);
            float x = Ranged(m[0], -4.5f, 4.5f);
            // Overlap is judged by z alone, so two mine fields side by side at the same z are
            // refused whatever their x.
            out.mines.push_back({x, 0, ObstacleZ(m[1], l, ObstacleLayout::kMineHalfDepth, placed)});
        }
    }
    out.artillery = o.Bool("artillery", false);
    return out;
}
} // namespace

SoldierKinds SoldierKinds::Load(const std::string& file) {
    DataNode d = platform::DataFiles::Load(file);
    OnlyFields(d, {"damageValues", "defenceValues", "healthValues", "attackValues", "attackDelays",
                   "rangeBoxes", "neededExp", "sliderSpeed", "towerSoldierIndex"});
    SoldierKinds t;
    Table(d, "damageValues", t.damageValues, 0, 10000);
    Table(d, "defenceValues", t.defenceValues, 0, 10000);
    Table(d, "healthValues", t.healthValues, 1, 100000);
    Table(d, "attackValues", t.attackValues, 0, 10000);
    // The lower bound above zero rules out attacks with no delay between them.
    Table(d, "attackDelays", t.attackDelays, 0.01f, 60);
    DataNode boxes = Sized(d["rangeBoxes"], kKinds);
    for (size_t i = 0; i < kKinds; ++i) {
        DataNode b = Sized(boxes[i], 3);
        t.rangeBoxes[i] = {Ranged(b[0], 0.1f, 200), Ranged(b[1], 0.1f, 200), Ranged(b[2], 0.1f, 200)};
    }
    DataNode exp = Sized(d["neededExp"], 6);
    // Clears whatever the struct starts with, so the six values from the file replace it and are
    // not added behind it.
    t.neededExp.clear();
    for (size_t i = 0; i < 6; ++i)
        t.neededExp.push_back(RangedInt(exp[i], 1, 100000));
    t.sliderSpeed = Ranged(d["sliderSpeed"], 0.001f, 1000);
    t.towerSoldierIndex = RangedInt(d["towerSoldierIndex"], 0, 6);
    return t;
}

GameTuning GameTuning::Load(const std::string& file) {
    DataNode d = platform::DataFiles::Load(file);
    OnlyFields(d, {"levelCountOfGame", "levelEndPrizeMoney", "maxLevelPrizeIconCount", "incrementalPrices",
                   "incrementalPriceGrowth", "tapBarAddValue"});
    GameTuning g;
    // The limit of 99 keeps the level file names from FileOf at two digits.
    g.levelCountOfGame = RangedInt(d["levelCountOfGame"], 1, 99);
    g.levelEndPrizeMoney = RangedInt(d["levelEndPrizeMoney"], 0, 1000000);
    g.maxLevelPrizeIconCount = RangedInt(d["maxLevelPrizeIconCount"], 0, 100);
    // The gate upgrade reaches level 8, so its price needs entries 0 to 8; the other two grow past the end.
    DataNode prices = d["incrementalPrices"];
    if (!prices.json().IsArray() || prices.Size() < 9)
        Bad(prices, "an array of at least 9 prices (one per gate level 0 to 8)",
            prices.json().IsArray() ? std::to_string(prices.Size()) + " entries" : "another kind");
    g.incrementalPrices.clear();
    // Nine entries are the minimum; a longer list is kept whole.
    for (size_t i = 0; i < prices.Size(); ++i)
        g.incrementalPrices.push_back(RangedInt(prices[i], 0, 100000000));
    g.incrementalPriceGrowth = Ranged(d["incrementalPriceGrowth"], 1, 10);
    g.tapBarAddValue = Ranged(d["tapBarAddValue"], 0.001f, 1);
    return g;
}

// Asks the battle classes themselves for their rules, so a level without a difficulty block
// follows its number alone. The catch-up lead is a constant, the same for each level.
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
    // Level 3 gives "levels/level03.json".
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
        // Trenches must be listed in rising order, at least 6 apart: after one at 20 the next may
        // lie at 26 or beyond. An empty list is accepted and gives a lane without trenches.
        float lo = i == 0 ? firstTrenchMin() : last + 6;
        float hi = l.enemyBaseZ() - 5;
        // Once the bounds cross no value could fit, so the message says the lane is full instead
        // of naming an impossible range.
        if (lo > hi) Bad(trenches[i], "no further trench (the lane is full)", Text(trenches[i].Float()));
        last = Ranged(trenches[i], lo, hi);
        l.trenches.push_back(last);
    }
    // Must come after the loop above, because ObstacleZ measures against l.trenches.
    l.obstacles = LoadObstacles(d["obstacles"], l);
    // The rules go in first and the optional block is read over them; the other way round they
    // would wipe out the file's values.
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

void CheckGameData() {
    // The loaded data is dropped, since the point is the DataError that the first faulty file
    // throws to the caller. The tuning comes before the levels because it holds their count; level
    // files beyond that count are not opened.
    SoldierKinds::Load();
    GameTuning g = GameTuning::Load();
    for (int i = 1; i <= g.levelCountOfGame; ++i)
        LevelLayout::Load(i);
}

} // namespace content

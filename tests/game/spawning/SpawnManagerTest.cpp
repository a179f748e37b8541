/*
 * Tests how soldiers enter the battlefield, from pure rules to a running stream. The first tests
 * call static functions of SpawnManager that need no scene. The fixture then opens level 1, draws
 * lane positions directly, and finally lets frames run so that soldiers walk and the timed
 * spawning advances. The counters of spawned and killed soldiers and the two power totals are the
 * shared state by which the later tests judge the outcome.
 */
#include "../LevelFixture.h"
#include "game/soldiers/SoldierMovement.h"
#include <cmath>
#include <set>

namespace {

// With side false, 3 to 6 are raised by 4, so 3 gives 7 and 6 gives 10, while 2 and 7 on either
// edge of that range pass unchanged. With side true the number stays as asked.
TEST(SpawnRules, EnemyRequestsForThreeToSixBecomeVehicles) {
    struct Case {
        int asked;
        bool side;
        int made;
    } cases[] = {{3, false, 7}, {4, false, 8}, {5, false, 9}, {6, false, 10}, {2, false, 2},
                 {7, false, 7}, {3, true, 3},  {0, true, 0},  {6, true, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(SpawnManager::RemapIndex(c.asked, c.side), c.made) << c.asked << " side " << c.side;
}

// A tier begins exactly on its threshold: 29.9 is still tier 1 and 30 is already tier 2. The pairs
// around 30, 65 and 245 pin down that inclusive lower bound.
TEST(SpawnRules, TierTableOfSceneOne) {
    struct Case {
        float t;
        int tier;
    } cases[] = {{0, 1}, {29.9f, 1}, {30, 2}, {64.9f, 2}, {65, 3}, {244.9f, 3}, {245, 4}, {495, 5}, {895, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(SpawnManager::TierAt(c.t, SpawnManager::TierShiftFor(1)), c.tier) << "at " << c.t;
}

class Spawning : public LevelTest {
protected:
    void SetUp() override { OpenLevel(1); }
};

TEST_F(Spawning, HeadingFollowsTheLanePositionsSign) {
    SpawnManager& sm = spawner();
    // Every drawn position lies on the 0.1 grid within -5.0 .. 4.9 and the heading
    // points towards it.
    for (int i = 0; i < 40; ++i) {
        bool side = i % 2 == 0;
        sm.SetFirstPose(side);
        float x = sm.firstPoseX;
        EXPECT_GE(x, -5.0f);
        EXPECT_LE(x, 4.9f);
        EXPECT_NEAR(x * 10, std::round(x * 10), 1e-3);
        // The sign is mirrored between the sides: x = 2 gives 1 for side true and -1 for side
        // false, x = -2 the reverse, and x = 0 gives no sideways heading.
        float heading = x == 0 ? 0.0f : (x > 0) == side ? 1.0f : -1.0f;
        EXPECT_EQ(sm.firstDirection.x, heading) << "at " << x << " side " << side;
        EXPECT_EQ(sm.firstDirection.z, 1.0f);
    }
}

TEST_F(Spawning, RecentLanePositionsKeepApartAndTheListEmptiesAfterFiftyOne) {
    SpawnManager& sm = spawner();
    for (int i = 0; i < 8; ++i)
        sm.DataControl(true);
    // The first positions are drawn more than 1.0 apart while a free spot is likely.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_GT(std::fabs(sm.playerPoseData[i] - sm.playerPoseData[j]), 1.0f - 1e-4f);
    // Calls 8 to 50 bring the list to 51 entries, which is still allowed; the next call finds it
    // full, empties it and stores its own position, leaving one.
    for (int i = 8; i < 51; ++i)
        sm.DataControl(true);
    EXPECT_EQ(sm.playerPoseData.size(), 51u);
    // No exact repeats among the stored positions.
    std::set<int> tenths;
    // Rounding to whole tenths gives the set exact keys; comparing the floats themselves could
    // count one grid position twice.
    for (float x : sm.playerPoseData)
        tenths.insert(static_cast<int>(std::lround(x * 10)));
    EXPECT_EQ(tenths.size(), 51u);
    sm.DataControl(true);
    EXPECT_EQ(sm.playerPoseData.size(), 1u);
    // The two sides keep separate lists, and every draw here was for side true.
    EXPECT_TRUE(sm.enemyPoseData.empty());
}

TEST_F(Spawning, SpawnedSoldiersWalkToTheirLaneAndMarch) {
    SpawnManager& sm = spawner();
    sm.SpawnSoldier(0, true);
    SoldierBehaviour& s = *sm.NewSoldier;
    // The lane is read before the walk starts, so the arrival check below compares against the
    // target given at creation.
    float lane = s.soldier_Movement->firstPoseX;
    EXPECT_TRUE(s.soldier_Movement->firstMove);
    EXPECT_EQ(&s.transform().parent()->sceneObject(), sm.PlayerSoldierParent.Get());
    Seconds(6);
    EXPECT_FALSE(s.soldier_Movement->firstMove);
    EXPECT_FLOAT_EQ(s.transform().position().x, lane);
    float z = s.transform().position().z;
    Seconds(1);
    // The march covers 1.5 units in a second; measuring from a position taken after arrival keeps
    // the walk to the lane out of the figure.
    EXPECT_NEAR(s.transform().position().z - z, 1.5f, 0.05f);
}

TEST_F(Spawning, TheStreamRunsEveryFiveSecondsUntilTheSoldiersAreKilled) {
    spawner().StartSpawn();
    EXPECT_EQ(spawner().spawnedPlayer, 1) << "the first soldier comes at once";
    // Soldiers are due at 0, 5 and 10 seconds, which makes three; the extra 0.1 keeps the third
    // clear of the frame on which its wait ends.
    Seconds(10.1f);
    EXPECT_EQ(spawner().spawnedPlayer, 3);
    EXPECT_GE(spawner().spawnedEnemy, 1);
    // Debug key T kills the player's side and stops both routines.
    Key(platform::KeyCode::T);
    EXPECT_FALSE(spawner().spawn);
    int player = spawner().spawnedPlayer, enemy = spawner().spawnedEnemy;
    // Twelve seconds is longer than two waits of the stream, so a routine that had survived the
    // key would have raised a counter.
    Seconds(12);
    EXPECT_EQ(spawner().spawnedPlayer, player);
    EXPECT_EQ(spawner().spawnedEnemy, enemy);
    EXPECT_EQ(spawner().killedPlayer, player);
}

// Before the scene's first purchase the stream waits 5 - 0.2 x the kept spawn-rate level, but never less
// than a second: a level of 25 or more would give it no wait at all (a soldier every frame).
TEST_F(Spawning, TheStartUpWaitOfTheStreamHasAFloorOfOneSecond) {
    struct Case {
        int level;
        float wait;
    } cases[] = {{0, 5}, {10, 3}, {19, 1.2f}, {20, 1}, {25, 1}, {60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is stored before the scene opens, because the wait is already expected in
        // spawnRate right after OpenLevel. Level 19 gives 5 - 3.8 = 1.2, level 20 lands exactly on
        // 1, and level 25 would give 0 and is raised to 1.
        store.SetInt("incremental2", c.level);
        OpenLevel(1);
        EXPECT_NEAR(spawner().spawnRate, c.wait, 1e-5);
        spawner().StartSpawn();
        // Half a second is shorter than even the one-second floor, so a second soldier here would
        // mean the floor is not applied.
        Seconds(0.5f);
        EXPECT_EQ(spawner().spawnedPlayer, 1) << "one soldier at once, the next a wait later";
    }
}

TEST_F(Spawning, DebugKeysRAndYSpawnSecondGradeRiflemen) {
    Key(platform::KeyCode::R);
    EXPECT_EQ(spawner().NewSoldier->soldierIndex, 1);
    EXPECT_TRUE(spawner().NewSoldier->soldier_Side);
    Key(platform::KeyCode::Y);
    EXPECT_EQ(spawner().NewSoldier->soldierIndex, 1);
    EXPECT_FALSE(spawner().NewSoldier->soldier_Side);
    // One soldier of index 1 is worth 4, and each side has received exactly one.
    EXPECT_EQ(spawner().enemyPower, 4);
    EXPECT_EQ(spawner().playerPower, 4);
}

} // namespace

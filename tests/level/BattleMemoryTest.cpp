// Memory comes back: waves of soldiers on the last level fight, die, fall as ragdolls and go, and the
// battle's heap, scene objects and bodies return to what they were before, however many waves pass.
#include "LevelRun.h"
#include "content/BattleCensus.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/core/ProcessMemory.h"
#include "platform/scene/Scene.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Every lane kind on both sides, facing each other mid-lane in ranks of 12; they fight for a few seconds and
// then all die at once, and the run goes on until every corpse is gone and the battle has been quiet for
// `quiet` frames.
void Wave(LevelRun& run, int perSide, int quiet = 0) {
    Scene& s = run.engine().activeScene();
    const int kinds[] = {0, 1, 2, 5, 7, 8, 9};
    for (bool side : {true, false})
        for (int i = 0; i < perSide; ++i) {
            run.spawner->SpawnSoldier(kinds[i % 7], side);
            SoldierBehaviour& soldier = *run.spawner->NewSoldier;
            float x = -5.5f + 11.0f * static_cast<float>(i % 12) / 11.0f;
            float z =
                side ? 33.0f - 1.2f * static_cast<float>(i / 12) : 39.0f + 1.2f * static_cast<float>(i / 12);
            soldier.transform().SetPosition({x, 0, z});
            soldier.soldier_Movement->firstPoseX = x;
            soldier.soldier_Movement->firstMove = false;
        }
    run.engine().RunFrames(180);
    // Carriers and gates make soldiers of their own: every living one dies.
    for (SoldierBehaviour* soldier : s.FindObjectsOfType<SoldierBehaviour>())
        if (!soldier->towerSoldier && !soldier->isDead) soldier->Dead();
    // Corpses go after 2 to 4 s; then the effects and pick-ups they left.
    run.engine().RunFrames(600 + quiet);
    ASSERT_EQ(content::BattleCensus::Take(s).soldiers(), 0);
}
} // namespace

TEST(BattleMemory, AfterEachWaveOfDeathsTheBattleHoldsWhatItHeldBefore) {
    LevelRun run(1, 10);
    run.Tap(run.Middle());
    run.spawner->spawn = false; // the test sends the waves
    for (TowerBehaviour* t : run.engine().activeScene().FindObjectsOfType<TowerBehaviour>())
        t->currentHealth = t->totalHealth = 1 << 30; // and the towers stand through them
    // The first wave fills caches and the pools that later waves share (its pick-ups, one per coin of the
    // fallen enemies, stay pooled for the next wave's).
    Wave(run, 120);
    content::BattleCensus before = content::BattleCensus::Take(run.engine().activeScene());
    ASSERT_GT(before.heapMB, 0); // the allocator and the system tell, where the game runs
    ASSERT_GT(before.residentMB, 0);
    // A smaller wave, then a mass death like the first followed by 20 s of quiet: what they needed must
    // not stay.
    struct Step {
        const char* name;
        int perSide, quiet;
    };
    for (Step step : {Step{"a smaller wave", 50, 0}, Step{"a mass death", 120, 1200}}) {
        Wave(run, step.perSide, step.quiet);
        content::BattleCensus after = content::BattleCensus::Take(run.engine().activeScene());
        SCOPED_TRACE(std::string(step.name) + ": before " + before.Line() + "; after " + after.Line());
        EXPECT_LE(after.objects, before.objects + 20);
        EXPECT_LE(after.bodies, before.bodies);
        EXPECT_LE(after.routines, before.routines + 10);
        EXPECT_LT(after.heapMB, before.heapMB + 2.0);
        // What the process holds goes back to the system as well, near where it stood.
        if (ProcessMemory::ReturnsFreeMemory()) {
            EXPECT_LT(after.residentMB, before.residentMB + 16.0);
        }
    }
}

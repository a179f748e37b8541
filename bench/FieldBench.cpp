// Frame cost of a battle on the last level (every obstacle kind): 400 soldiers fighting along the lane and
// 50 projectiles in flight. Nobody dies, so every frame is as busy as the first.
#include "content/SceneList.h"
#include "game/battlefield/GrenadeBehaviour.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

using namespace platform;

namespace {

constexpr int kSoldiersPerSide = 200;

struct Battle {
    PrefsStore store = PrefsStore::InMemory();
    Engine engine{Engine::Options{1, false, &store}};
    std::vector<Ref<SoldierBehaviour>> enemies;
    Template rocket;

    Battle() {
        DataFiles::SetRoot(std::filesystem::path(TF_SOURCE_DIR) / "data");
        engine.scenes().SetBuildList(content::SceneList());
        SaveLoadManager::SetLastPlayedLevel(10);
        engine.scenes().LoadSceneNow(10);
        engine.RunFrames(1);
        Scene& s = engine.activeScene();
        s.FindObjectOfType<InGameUI>()->StartLevel();
        SpawnManager& spawner = *s.FindObjectOfType<SpawnManager>();
        spawner.spawn = false; // the bench places every soldier itself
        const int kinds[] = {0, 1, 2, 5, 7, 8, 9};
        for (bool side : {true, false})
            for (int i = 0; i < kSoldiersPerSide; ++i) {
                spawner.SpawnSoldier(kinds[i % 7], side);
                SoldierBehaviour& soldier = *spawner.NewSoldier;
                float x = -5.5f + 11.0f * static_cast<float>(i % 12) / 11.0f;
                float z = side ? 20.0f + 1.2f * static_cast<float>(i / 12)
                               : 48.0f - 1.2f * static_cast<float>(i / 12);
                soldier.transform().SetPosition({x, 0, z});
                SoldierMovement& m = *soldier.soldier_Movement;
                m.firstPoseX = x;
                m.firstMove = false;
                soldier.soldier_Combat->healthValue = soldier.soldier_Combat->maxHealth = 1e9f;
                if (!side) enemies.emplace_back(soldier);
                if (side && !rocket) rocket = soldier.soldier_Combat->rocketLauncherAmmo;
            }
        engine.RunFrames(120);
    }
    ~Battle() { engine.scenes().Unload(); }

    size_t InFlight() {
        const Scene& s = engine.activeScene();
        return s.FindObjectsOfType<RocketAmmo>().size() +
               s.FindObjectsOfType<Skill::GrenadeBehaviour>().size();
    }
    // Tops the projectiles in flight up to the mark with rockets from the player's side at enemies.
    void TopUp(size_t& next, size_t mark) {
        Scene& s = engine.activeScene();
        for (size_t n = InFlight(); n < mark; ++n) {
            SoldierBehaviour& target = *enemies[next++ % enemies.size()];
            Vector3 from{target.transform().position().x, 1.5f, 14};
            auto* r = rocket.Instantiate(s, from, {}).GetComponent<RocketAmmo>();
            r->StartRocketLaunchEnemy(target.sceneObject(), &target, 1, 0);
        }
    }
};

} // namespace

// Argument: the least number of projectiles in flight (the soldiers' own shots count; rockets from the
// player's side top them up).
static void BM_BattleFrameWithProjectiles(benchmark::State& state) {
    const size_t mark = static_cast<size_t>(state.range(0));
    Battle battle;
    size_t next = 0;
    int soldiers = 0;
    for (SoldierBehaviour* s : battle.engine.activeScene().FindObjectsOfType<SoldierBehaviour>())
        if (!s->towerSoldier && !s->isDead) ++soldiers;
    size_t flying = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.TopUp(next, mark);
        flying += battle.InFlight();
        state.ResumeTiming();
        battle.engine.Frame();
    }
    state.counters["soldiers"] = soldiers;
    state.counters["in_flight"] = static_cast<double>(flying) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleFrameWithProjectiles)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

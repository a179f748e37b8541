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
    std::vector<Ref<RocketAmmo>> extra; // the bench's own rockets
    Template rocket;
    size_t next = 0;

    // Riflemen only (they shoot by direct hits, no projectiles), or a mix of every lane kind, whose
    // grenadiers, tanks, carriers and rocket launchers fire projectiles of their own.
    explicit Battle(bool mixed) {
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
                spawner.SpawnSoldier(mixed ? kinds[i % 7] : 0, side);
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

    // Every projectile in the scene (walks the scene: for the counters only).
    size_t InFlight() {
        const Scene& s = engine.activeScene();
        return s.FindObjectsOfType<RocketAmmo>().size() +
               s.FindObjectsOfType<Skill::GrenadeBehaviour>().size();
    }
    // Keeps `count` of the bench's own rockets in flight, fired from behind the player's ranks at enemies.
    void TopUp(size_t count) {
        std::erase_if(extra, [](const Ref<RocketAmmo>& r) { return !r; });
        // Mines and artillery kill whatever their health: aim at the living.
        std::erase_if(enemies, [](const Ref<SoldierBehaviour>& e) { return !e || e->isDead; });
        while (extra.size() < count && !enemies.empty()) {
            SoldierBehaviour& target = *enemies[next++ % enemies.size()];
            Vector3 from{target.transform().position().x, 1.5f, 14};
            auto* r = rocket.Instantiate(engine.activeScene(), from, {}).GetComponent<RocketAmmo>();
            r->StartRocketLaunchEnemy(target.sceneObject(), &target, 1, 0);
            extra.emplace_back(r);
        }
    }
};

} // namespace

// Arguments: riflemen only (0) or every lane kind (1); how many rockets of its own the bench keeps in
// flight besides the soldiers' own shots. The topping up is part of the frame's time, like a volley.
static void BM_BattleFrameWithProjectiles(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    const size_t count = static_cast<size_t>(state.range(1));
    Battle battle(mixed);
    int soldiers = 0;
    for (SoldierBehaviour* s : battle.engine.activeScene().FindObjectsOfType<SoldierBehaviour>())
        if (!s->towerSoldier && !s->isDead) ++soldiers;
    size_t flying = 0, samples = 0;
    int64_t i = 0;
    for (auto _ : state) {
        battle.TopUp(count);
        battle.engine.Frame();
        if (++i % 64 == 0) {
            state.PauseTiming();
            flying += battle.InFlight();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["soldiers"] = soldiers;
    if (samples) state.counters["in_flight"] = static_cast<double>(flying) / static_cast<double>(samples);
}
BENCHMARK(BM_BattleFrameWithProjectiles)
    ->ArgNames({"mixed", "rockets"})
    ->Args({0, 0})
    ->Args({0, 50})
    ->Args({0, 200})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// A frame of a real battle: a level scene with the game's own components (soldiers of both sides with all
// their companions, towers, spawn manager, interface), N soldiers on the field, half per side. "Packed"
// puts every soldier in one block on level 1's lane, all of them in range of each other (the worst
// case); "lane" spreads them over level 10's longer lane in ranks, with both sides' fronts meeting in the
// middle. Soldiers and towers get a large health so the count
// holds while it is measured; each frame is the whole frame loop (input, fixed steps with physics, start,
// update, routines, animation, late update, end of frame), headless.
#include "content/CrowdedBattle.h"
#include "content/SceneList.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/ProcessMemory.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace platform;

namespace {

struct Battle {
    PrefsStore store = PrefsStore::InMemory();
    std::unique_ptr<Engine> engine;

    Battle(int soldiers, bool spread) {
        int level = spread ? 10 : 1;
        engine = std::make_unique<Engine>(Engine::Options{1, false, &store});
        engine->scenes().SetBuildList(content::SceneList());
        SaveLoadManager::SetLastPlayedLevel(level);
        engine->scenes().LoadSceneNow(level);
        engine->RunFrames(2);
        content::CrowdBattle(engine->activeScene(), soldiers, spread);
        engine->RunFrames(60); // acquisition starts, fighting begins
    }
    ~Battle() { engine.reset(); }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
    state.SetLabel(state.range(1) ? "lane" : "packed");
    for (auto _ : state)
        battle.engine->Frame();
    Scene& scene = battle.engine->activeScene();
    int attacking = 0;
    for (SoldierBehaviour* s : scene.FindObjectsOfType<SoldierBehaviour>())
        attacking += s->isAttacking;
    state.counters["soldiers"] = static_cast<double>(scene.FindObjectsOfType<SoldierBehaviour>().size());
    state.counters["attacking"] = attacking;
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["rss_MB"] = static_cast<double>(ProcessMemory::ResidentBytes()) / 1048576.0;
}

} // namespace

BENCHMARK(BM_BattleFrame)
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({100, 1})
    ->Args({400, 1})
    ->ArgNames({"soldiers", "spread"})
    ->Unit(benchmark::kMicrosecond);

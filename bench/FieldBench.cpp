// Frame cost of a battle on the last level (every obstacle kind): 400 soldiers fighting along the lane and
// 50 projectiles in flight. Nobody dies, so every frame is as busy as the first. The full battle adds the
// rest of what a battle holds: gates on the grid that soldiers walk through, and trenches with soldiers in
// them.
#include "AllocationCounter.h"
#include "BattleSizes.h"
#include "content/GateBuild.h"
#include "content/SceneList.h"
#include "game/battlefield/GrenadeBehaviour.h"
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/battlefield/TileManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/ProcessMemory.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>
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

namespace {

// A battle on the last level with everything a battle holds at once: ten gates on the tile grid with a file
// of the player's soldiers walking through them lap after lap, soldiers of both sides in trenches, the
// fronts fighting mid-lane, rockets in flight, and the level's mine fields, river, bridge and artillery.
struct FullBattle {
    PrefsStore store = PrefsStore::InMemory();
    Engine engine{Engine::Options{1, false, &store}};
    SpawnManager* spawner = nullptr;
    std::vector<Ref<MultiplierController>> gates;
    std::vector<Ref<SoldierBehaviour>> walkers, enemies;
    std::vector<Ref<RocketAmmo>> extra;
    Template rocket;
    size_t next = 0;
    int64_t effects = 0; // gate effects given (counted as the walkers lap)

    static constexpr float kWalkFrom = 3.6f, kWalkTo = 15.5f; // the base's front edge, beyond the grid

    FullBattle(int soldiers, bool mixed) {
        DataFiles::SetRoot(std::filesystem::path(TF_SOURCE_DIR) / "data");
        engine.scenes().SetBuildList(content::SceneList());
        SaveLoadManager::SetLastPlayedLevel(10);
        SaveLoadManager::SetTutorialShowed();
        engine.scenes().LoadSceneNow(10);
        engine.RunFrames(1);
        Scene& s = engine.activeScene();
        s.FindObjectOfType<InGameUI>()->StartLevel();
        for (TowerBehaviour* t : s.FindObjectsOfType<TowerBehaviour>())
            t->currentHealth = t->totalHealth = 1 << 30;
        spawner = s.FindObjectOfType<SpawnManager>();
        spawner->spawn = false; // the bench places every soldier itself
        PlaceGates(s);

        const int perSide = soldiers / 2;
        const int walking = std::max(2, soldiers / 20), holding = std::max(2, soldiers / 10);
        const int kinds[] = {0, 1, 2, 5, 7, 8, 9};
        auto place = [&](int i, bool side, float x, float z) -> SoldierBehaviour& {
            spawner->SpawnSoldier(mixed ? kinds[i % 7] : 0, side);
            SoldierBehaviour& soldier = *spawner->NewSoldier;
            soldier.transform().SetPosition({x, 0, z});
            soldier.soldier_Movement->firstPoseX = x;
            soldier.soldier_Movement->firstMove = false;
            soldier.soldier_Combat->healthValue = soldier.soldier_Combat->maxHealth = 1e9f;
            return soldier;
        };
        auto column = [](int i) { return -5.0f + 10.0f * static_cast<float>(i % 9) / 8.0f; };
        for (bool side : {true, false}) {
            int i = 0;
            // Walkers file up through the grid's columns, spaced along it.
            for (int w = 0; side && w < walking; ++w, ++i)
                walkers.emplace_back(place(i, side, -4.6f + 2.3f * static_cast<float>(w % 5),
                                           kWalkFrom + (kWalkTo - kWalkFrom) * static_cast<float>(w) /
                                                           static_cast<float>(walking)));
            // Holders walk into the trench nearest their base and dive in.
            for (int h = 0; h < holding; ++h, ++i)
                place(i, side, column(h), side ? 16.5f : 55.5f);
            // The fronts meet between the second and third trenches, over the bridge.
            for (int f = 0; i < perSide; ++f, ++i) {
                float x = -5.5f + 11.0f * static_cast<float>(f % 12) / 11.0f;
                float z = side ? 33.0f - 1.2f * static_cast<float>(f / 12)
                               : 39.0f + 1.2f * static_cast<float>(f / 12);
                SoldierBehaviour& soldier = place(i, side, x, z);
                if (!side) enemies.emplace_back(soldier);
                if (side && !rocket) rocket = soldier.soldier_Combat->rocketLauncherAmmo;
            }
        }
        engine.RunFrames(120);
    }
    ~FullBattle() { engine.scenes().Unload(); }

    // Ten gates on the grid's first two rows, every tile of a row taken so no walker misses one: Plus on the
    // second and fourth columns, Power on the others.
    void PlaceGates(Scene& s) {
        TileManager& tiles = *s.FindObjectOfType<TileManager>();
        Template gate = content::GateTemplate();
        for (int i = 0; i < 10; ++i) {
            Vector3 at = tiles.GetSpawnPoint();
            gates.emplace_back(gate.Instantiate(s, at, gate.rotation()).GetComponent<MultiplierController>());
        }
        engine.RunFrames(1); // the gates start and draw their types
        for (int i = 0; i < 10; ++i) {
            using Type = MultiplierController::DoorType;
            MultiplierController& g = *gates[static_cast<size_t>(i)];
            const bool plus = i % 5 % 2 == 1;
            g.type = plus ? Type::Plus : Type::Power;
            g.doorId = MultiplierController::IdOf(g.type, g.doorLevel);
            g.countDoorStageP->transform().parent()->sceneObject().SetActive(plus);
            g.powerDoorStageP->transform().parent()->sceneObject().SetActive(!plus);
            SceneObject& stage = plus ? *g.countDoorStageP : *g.powerDoorStageP;
            stage.transform().GetChild(0).sceneObject().SetActive(true);
        }
        engine.RunFrames(30); // they settle on their tiles
    }

    // Walkers past the grid go back to the base's edge, and the gates forget them so they work again; the
    // soldiers a Plus gate added fall as they leave the grid, so the count holds.
    void Lap() {
        for (Ref<SoldierBehaviour>& w : walkers) {
            if (!w || w->isDead) continue;
            for (Ref<SoldierBehaviour>& child : w->childSoldiers)
                if (child && !child->isDead && child->transform().position().z > kWalkTo) child->Dead();
            Vector3 p = w->transform().position();
            if (p.z < kWalkTo) continue;
            w->transform().SetPosition({p.x, p.y, kWalkFrom});
            for (Ref<MultiplierController>& g : gates)
                effects += static_cast<int64_t>(std::erase_if(
                    g->soldiers, [&](const Ref<SceneObject>& o) { return o.Get() == &w->sceneObject(); }));
        }
    }
    void TopUp(size_t count) {
        std::erase_if(extra, [](const Ref<RocketAmmo>& r) { return !r; });
        std::erase_if(enemies, [](const Ref<SoldierBehaviour>& e) { return !e || e->isDead; });
        while (extra.size() < count && !enemies.empty()) {
            SoldierBehaviour& target = *enemies[next++ % enemies.size()];
            Vector3 from{target.transform().position().x, 1.5f, 20};
            auto* r = rocket.Instantiate(engine.activeScene(), from, {}).GetComponent<RocketAmmo>();
            r->StartRocketLaunchEnemy(target.sceneObject(), &target, 1, 0);
            extra.emplace_back(r);
        }
    }

    struct Census {
        int living = 0, inTrenches = 0, onGrid = 0;
        size_t inFlight = 0;
    };
    Census Count() {
        Census c;
        Scene& s = engine.activeScene();
        for (SoldierBehaviour* soldier : s.FindObjectsOfType<SoldierBehaviour>()) {
            if (soldier->towerSoldier || soldier->isDead) continue;
            ++c.living;
            float z = soldier->transform().position().z;
            if (soldier->soldier_Side && z > kWalkFrom && z < kWalkTo) ++c.onGrid;
            if (soldier->soldier_Movement && soldier->soldier_Movement->in_Trenches) ++c.inTrenches;
        }
        c.inFlight =
            s.FindObjectsOfType<RocketAmmo>().size() + s.FindObjectsOfType<Skill::GrenadeBehaviour>().size();
        return c;
    }
};

} // namespace

// Arguments: soldiers on the field, about half per side; riflemen only (0) or every lane kind (1). The
// bench keeps 50 rockets of its own in flight; the laps and the top-up count in the frame's time.
static void BM_FullBattleFrame(benchmark::State& state) {
    FullBattle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
    double living = 0, trenched = 0, onGrid = 0, flying = 0;
    int samples = 0;
    const int64_t effectsBefore = battle.effects;
    int64_t frames = 0;
    AllocationCount uncounted; // the census's own, outside the frames
    const AllocationCount before = AllocationsSoFar();
    for (auto _ : state) {
        battle.Lap();
        battle.TopUp(50);
        battle.engine.Frame();
        if (++frames % 64 == 0) {
            state.PauseTiming();
            const AllocationCount censusStart = AllocationsSoFar();
            FullBattle::Census c = battle.Count();
            living += c.living;
            trenched += c.inTrenches;
            onGrid += c.onGrid;
            flying += static_cast<double>(c.inFlight);
            ++samples;
            AllocationCount census = AllocationsSoFar() - censusStart;
            uncounted.allocations += census.allocations;
            uncounted.frees += census.frees;
            state.ResumeTiming();
        }
    }
    // Heap allocations and frees a frame, the bench's own laps and top-ups included.
    const AllocationCount made = AllocationsSoFar() - before - uncounted;
    if (frames) {
        state.counters["mallocs_per_frame"] =
            static_cast<double>(made.allocations) / static_cast<double>(frames);
        state.counters["frees_per_frame"] = static_cast<double>(made.frees) / static_cast<double>(frames);
    }
    if (samples) {
        state.counters["soldiers"] = living / samples;
        state.counters["in_trenches"] = trenched / samples;
        state.counters["on_grid"] = onGrid / samples;
        state.counters["in_flight"] = flying / samples;
    }
    // Gate effects given per second of battle time (frames are 1/60 s).
    if (frames)
        state.counters["gate_effects_per_s"] =
            60.0 * static_cast<double>(battle.effects - effectsBefore) / static_cast<double>(frames);
    state.counters["rss_MB"] = static_cast<double>(ProcessMemory::ResidentBytes()) / 1048576.0;
}
BENCHMARK(BM_FullBattleFrame)->Apply(BattleSizes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

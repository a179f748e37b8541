// A mass death on the last level: N soldiers, half per side, packed on the lane between the bases, all die
// in the same frame (as under a carpet of artillery) and fall as ragdolls until the last of them is gone.
// One iteration is one such death; only its frames are timed. Counters: the frames until every dead
// soldier was removed, the time per frame of that span, the peak of bodies in the physics world, and the
// resident memory and the heap in use before the death, at their peaks (sampled every frame) and ten seconds
// after the last of the dead went. Run one size per process for a clean peak:
// --benchmark_filter=BM_MassDeath/soldiers:2000.
#include "content/SceneList.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program's allocations hold (freed memory the allocator keeps is resident but not in here).
double HeapMegabytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Field {
    PrefsStore store = PrefsStore::InMemory();
    Engine engine{Engine::Options{1, false, &store}};
    std::vector<Ref<SoldierBehaviour>> soldiers;

    // Riflemen (kind 0) or every lane kind in turn, spread evenly over 11 x 40 m between the bases.
    Field(int count, bool mixed) {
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
        SpawnManager& spawner = *s.FindObjectOfType<SpawnManager>();
        spawner.spawn = false;
        const int kinds[] = {0, 1, 2, 5, 7, 8, 9};
        const int columns = 12, rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            bool side = i % 2 == 0;
            spawner.SpawnSoldier(mixed ? kinds[i / 2 % 7] : 0, side);
            SoldierBehaviour& soldier = *spawner.NewSoldier;
            float x = -5.5f + 11.0f * static_cast<float>(i % columns) / (columns - 1);
            float z =
                15.0f + 40.0f * static_cast<float>(i / columns) / static_cast<float>(std::max(1, rows - 1));
            soldier.transform().SetPosition({x, 0, z});
            soldier.soldier_Movement->firstPoseX = x;
            soldier.soldier_Movement->firstMove = false;
            soldier.soldier_Combat->healthValue = soldier.soldier_Combat->maxHealth = 1e9f;
            soldiers.emplace_back(soldier);
        }
        engine.RunFrames(30);
    }
    ~Field() { engine.scenes().Unload(); }

    int Remaining() const {
        return static_cast<int>(
            std::count_if(soldiers.begin(), soldiers.end(), [](auto& s) { return bool(s); }));
    }
};

} // namespace

// Arguments: soldiers; riflemen only (0) or every lane kind (1).
static void BM_MassDeath(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double frames = 0, seconds = 0, peakBodies = 0, before = 0, peak = 0, heapBefore = 0, heapPeak = 0;
    double after = 0, heapAfter = 0;
    for (auto _ : state) {
        Field field(count, state.range(1) != 0);
        before = ResidentMegabytes();
        peak = before;
        heapBefore = heapPeak = HeapMegabytes();
        int dead = 0;
        for (Ref<SoldierBehaviour>& s : field.soldiers)
            if (s && !s->isDead) {
                s->Dead();
                ++dead;
            }
        if (dead != count) state.SkipWithError("not every soldier was alive to die");
        PhysicsWorld* world = field.engine.activeScene().FindSystem<PhysicsWorld>();
        int n = 0;
        auto start = std::chrono::steady_clock::now();
        double sampling = 0;
        // Mechanised kinds lie for 4 s; stop at 10 s of frames whatever happens.
        while (field.Remaining() > 0 && n < 600) {
            field.engine.Frame();
            ++n;
            auto a = std::chrono::steady_clock::now();
            peak = std::max(peak, ResidentMegabytes());
            heapPeak = std::max(heapPeak, HeapMegabytes());
            if (world) peakBodies = std::max(peakBodies, static_cast<double>(world->bodyCount()));
            sampling += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
        }
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed - sampling);
        frames = n;
        seconds = elapsed - sampling;
        if (field.Remaining() > 0) state.SkipWithError("the dead were still there after 600 frames");
        // Ten more seconds of the emptied field (the pick-ups' flights end, and the engine hands the freed
        // pages back to the system at least once), untimed.
        field.engine.RunFrames(600);
        after = ResidentMegabytes();
        heapAfter = HeapMegabytes();
    }
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0;
    state.counters["peak_bodies"] = peakBodies;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_peak_MB"] = peak;
    state.counters["heap_before_MB"] = heapBefore;
    state.counters["heap_peak_MB"] = heapPeak;
    state.counters["rss_after_MB"] = after;
    state.counters["heap_after_MB"] = heapAfter;
}
BENCHMARK(BM_MassDeath)
    ->ArgNames({"soldiers", "mixed"})
    ->Args({250, 0})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

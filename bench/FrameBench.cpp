// Frame cost of the engine's loop: a scene with many behaviours updating and many routines waiting.
#include "platform/scene/Engine.h"
#include <benchmark/benchmark.h>

using namespace platform;

namespace {
// Each frame adds to a member, so the update has an effect that outlives the call.
struct Ticker : Behaviour {
    float sum = 0;
    void Update() override { sum += deltaTime(); }
};
struct Sleeper : Behaviour {
    int woke = 0;
    Routine Nap() {
        for (;;) {
            // At 1/60 s a frame this wait spans 60,000 frames, so the measurement shows what
            // suspended routines cost rather than what resuming them costs.
            co_await WaitForSeconds{1000.0f};
            ++woke;
        }
    }
};
} // namespace

static void BM_FrameWithBehavioursAndRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine(Engine::Options{1, false});
    Scene& scene = engine.scenes().LoadSceneNow("bench", nullptr);
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("o");
        o.AddComponent<Ticker>();
        Sleeper& s = o.AddComponent<Sleeper>();
        s.StartRoutine(s.Nap());
    }
    // Run before the timed loop, to keep work done only in a scene's first frames out of the
    // result.
    engine.RunFrames(2);
    for (auto _ : state)
        engine.Frame();
    // Two per object, Ticker and Sleeper: 1000 objects give 2000.
    state.counters["behaviours"] = n * 2.0;
    state.counters["routines"] = static_cast<double>(scene.routines().runningCount());
}
BENCHMARK(BM_FrameWithBehavioursAndRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

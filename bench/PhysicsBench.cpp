// Physics cost of a lane battle: N kinematic capsule soldiers on a 12 x 80 lane, half per side (layers 9
// and 10), marching towards each other; per frame one fixed step and one oriented-box query per soldier
// (2 x 2 x 8 ahead of it) against the other side's layer.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include <array>
#include <benchmark/benchmark.h>
#include <random>

using namespace platform;

namespace {

constexpr float kLaneHalfWidth = 6, kLaneHalfLength = 40, kSpeed = 2, kFrame = 1.0f / 60, kStep = 0.02f;

// Counts the trigger volumes a soldier walks into, as the soldiers' movement listens for trenches and gates.
struct Walker : Behaviour, TriggerListener {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

struct Soldier {
    Transform* transform;
    float direction; // +1 marches along +z (layer 9), -1 along -z (layer 10)
    LayerMask enemies;
};

class Lane {
public:
    // With triggers, the lane holds volumes across it as a level does (trenches, mine fields, a river, a
    // bridge): one every 8 m, 1 m deep, and every soldier hears them.
    explicit Lane(int n, float halfLength = kLaneHalfLength, bool triggers = false)
        : engine_(Engine::Options{1, false}), halfLength_(halfLength) {
        Scene& scene = engine_.scenes().LoadSceneNow("lane", nullptr);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth);
        std::uniform_real_distribution<float> z(0, halfLength);
        for (int i = 0; i < n; ++i) {
            bool first = i % 2 == 0;
            SceneObject& o = scene.CreateObject("soldier");
            o.SetLayer(first ? 9 : 10);
            o.transform().SetPositionAndRotation({x(rng), 0.9f, first ? -z(rng) : z(rng)},
                                                 Quaternion::Euler(0, first ? 0 : 180, 0));
            auto& body = o.AddComponent<Rigidbody>();
            body.SetIsKinematic(true);
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            if (triggers) walkers_.push_back(&o.AddComponent<Walker>());
            soldiers_.push_back({&o.transform(), first ? 1.0f : -1.0f, LayerMask::Of(first ? 10 : 9)});
        }
        for (float at = -halfLength + 4; triggers && at < halfLength; at += 8) {
            SceneObject& v = scene.CreateObject("volume");
            v.transform().SetPosition({0, 0.25f, at});
            auto& box = v.AddComponent<BoxCollider>();
            box.SetSize({2 * kLaneHalfWidth + 2, 0.5f, 1});
            box.SetIsTrigger(true);
        }
        scene_ = &scene;
        world_ = scene.FindSystem<PhysicsWorld>();
        world_->OnFixedStep(kStep);
    }

    void Move(Soldier& s) {
        Vector3 p = s.transform->position();
        p.z += s.direction * kSpeed * kFrame;
        if (p.z > halfLength_) p.z -= 2 * halfLength_; // keep the lane's density steady
        if (p.z < -halfLength_) p.z += 2 * halfLength_;
        s.transform->SetPosition(p);
    }
    void MoveAll() {
        for (Soldier& s : soldiers_)
            Move(s);
    }
    void Step() { world_->OnFixedStep(kStep); }
    int Query(const Soldier& s) {
        Vector3 ahead = s.transform->position() + s.transform->forward() * 4.0f;
        return static_cast<int>(
            Physics::Of(*scene_).OverlapBox(ahead, {1, 1, 4}, s.transform->rotation(), s.enemies).size());
    }
    // The bounded form, as the game's range checks use it: at most ten results kept in the soldier.
    int QueryBounded(const Soldier& s, std::span<Ref<Collider>> results) {
        Vector3 ahead = s.transform->position() + s.transform->forward() * 4.0f;
        return Physics::Of(*scene_).OverlapBoxNonAlloc(ahead, {1, 1, 4}, results, s.transform->rotation(),
                                                       s.enemies);
    }
    int QueryAll() {
        int found = 0;
        for (const Soldier& s : soldiers_)
            found += Query(s);
        return found;
    }
    std::vector<Soldier>& soldiers() { return soldiers_; }
    int Entered() const {
        int n = 0;
        for (const Walker* w : walkers_)
            n += w->entered;
        return n;
    }

private:
    Engine engine_;
    float halfLength_;
    PhysicsWorld* world_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<Soldier> soldiers_;
    std::vector<Walker*> walkers_;
};

} // namespace

// A whole frame: everyone marches, one step, then everyone looks ahead.
static void BM_LaneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    int found = 0;
    for (auto _ : state) {
        lane.MoveAll();
        lane.Step();
        found = lane.QueryAll();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["hitsPerQuery"] = static_cast<double>(found) / n;
}
BENCHMARK(BM_LaneFrame)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// As the game's behaviours do it: each soldier moves, then looks ahead, so every query sees a fresh move.
static void BM_LaneFrameInterleaved(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    for (auto _ : state) {
        lane.Step();
        int found = 0;
        for (Soldier& s : lane.soldiers()) {
            lane.Move(s);
            found += lane.Query(s);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LaneFrameInterleaved)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The step alone (with the march that feeds it).
static void BM_LaneStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    for (auto _ : state) {
        lane.MoveAll();
        lane.Step();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LaneStep)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The queries alone: items per second is queries per second.
static void BM_LaneQueries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(lane.QueryAll());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LaneQueries)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The queries alone in the bounded form (ten results).
static void BM_LaneQueriesBounded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    std::array<Ref<Collider>, 10> results;
    for (auto _ : state) {
        int found = 0;
        for (const Soldier& s : lane.soldiers())
            found += lane.QueryBounded(s, results);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LaneQueriesBounded)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The same frame with the lane's length growing with N (400 soldiers on 80 m), so that only the number of
// soldiers grows and not how many each query meets.
static void BM_LaneFrameSameDensity(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n, kLaneHalfLength * static_cast<float>(n) / 400.0f);
    for (auto _ : state) {
        lane.MoveAll();
        lane.Step();
        benchmark::DoNotOptimize(lane.QueryAll());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LaneFrameSameDensity)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The march and its steps on a lane with trigger volumes across it: the cost of finding who is in which
// volume and telling them. Counter: volumes entered per soldier and second.
static void BM_LaneStepWithTriggers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n, kLaneHalfLength, true);
    int64_t frames = 0;
    for (auto _ : state) {
        lane.MoveAll();
        lane.Step();
        ++frames;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["enters_per_soldier_s"] =
        static_cast<double>(lane.Entered()) / n / (static_cast<double>(frames) * kFrame);
}
BENCHMARK(BM_LaneStepWithTriggers)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

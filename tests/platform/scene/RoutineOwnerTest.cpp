#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Counter : Behaviour {
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await WaitForNextFrame{};
        }
    }
    Routine Once() {
        ++ticks;
        co_return;
    }
};
} // namespace

class RoutineOwners : public EngineTest {};

// Destroying a component stops its own routines and delayed calls and no others, also for owners whose
// earlier routines had all finished, and for components that never had one.
TEST_F(RoutineOwners, DestroyingAComponentStopsExactlyItsOwnRoutines) {
    SceneObject& o = scene().CreateObject("o");
    auto& a = o.AddComponent<Counter>();
    auto& b = o.AddComponent<Counter>();
    auto& plain = o.AddComponent<Counter>();
    a.StartRoutine(a.Once()); // done at once: a has no routine left
    Frames(1);
    a.StartRoutine(a.Tick());
    a.ExposeOperation("noop", [] {});
    a.InvokeRepeating("noop", 0.1f, 0.1f);
    b.StartRoutine(b.Tick());
    Frames(3);
    EXPECT_TRUE(a.IsInvoking("noop"));
    EXPECT_FALSE(plain.IsInvoking("noop"));
    int aTicks = a.ticks, bTicks = b.ticks;
    scene().DestroyImmediate(plain);
    Frames(2);
    EXPECT_EQ(a.ticks, aTicks + 2);
    EXPECT_EQ(b.ticks, bTicks + 2);
    scene().DestroyImmediate(a);
    Frames(2);
    EXPECT_EQ(b.ticks, bTicks + 4);
    EXPECT_EQ(scene().routines().runningCount(), 1u);
}

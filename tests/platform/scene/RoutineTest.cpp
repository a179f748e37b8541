/*
 * Checks when routines and delayed calls resume, and what ends them. StartRoutine runs a routine
 * at once up to its first wait; after that, the frames resume it when its wait is over. With
 * frames of 1/60 s and a start before frame 0, a wait of n frames ends in frame n - 1, which is
 * why many expected numbers are one less than the count. Handles stay usable after their routine
 * has finished or its component is gone.
 */
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Each routine notes the frame in which its wait ended, so an empty list means that it never
// resumed.
struct Waiter : Behaviour {
    std::vector<int64_t> resumedAt;
    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        resumedAt.push_back(Engine::Current()->frame());
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        resumedAt.push_back(Engine::Current()->frame());
    }
};
} // namespace

class Routines : public EngineTest {};

// At scale 3 a frame adds 3/60 = 0.05 s, so 20 frames make the second.
TEST_F(Routines, ScaledWaitUnderTimeScales) {
    // One second of scaled time: 60 frames at scale 1, 20 at scale 3, never at scale 0.
    struct Case {
        float scale;
        int64_t expectedFrame; // the frame the routine resumes in; -1: not within 200 frames
    } cases[] = {{1.0f, 60}, {3.0f, 20}, {0.0f, -1}};
    for (auto& c : cases) {
        // Each case needs a clock that starts at zero, hence its own engine. Waiter reads the
        // frame number through Engine::Current(), which has to be this engine while it runs.
        Engine e(Engine::Options{1, false});
        e.scenes().LoadSceneNow("t", nullptr);
        auto& w = e.activeScene().CreateObject("w").AddComponent<Waiter>();
        e.clock().SetTimeScale(c.scale);
        w.StartRoutine(w.Scaled(1.0f));
        e.RunFrames(200);
        if (c.expectedFrame < 0) {
            EXPECT_TRUE(w.resumedAt.empty()) << "scale " << c.scale;
        } else {
            ASSERT_EQ(w.resumedAt.size(), 1u) << "scale " << c.scale;
            // Started before frame 0: the frame whose clock first reaches the wait is the 60th (or 20th).
            EXPECT_EQ(w.resumedAt[0], c.expectedFrame - 1) << "scale " << c.scale;
        }
    }
}

TEST_F(Routines, RealtimeWaitIgnoresTimeScale) {
    auto& w = scene().CreateObject("w").AddComponent<Waiter>();
    engine.clock().SetTimeScale(0);
    w.StartRoutine(w.Real(0.5f));
    Frames(40);
    ASSERT_EQ(w.resumedAt.size(), 1u);
    // 0.5 s of real time is 30 frames, the last of which is frame 29.
    EXPECT_EQ(w.resumedAt[0], 29);
}

TEST_F(Routines, RunsSynchronouslyToFirstWaitAndZeroWaitResumesNextFrame) {
    struct S : Behaviour {
        std::vector<std::string> log;
        Routine R() {
            log.push_back("begin@" + std::to_string(Engine::Current()->frame()));
            // A wait of zero still suspends. The routine began before frame 0, so the next chance
            // to resume is frame 0 itself, and the one-frame wait that follows ends in frame 1.
            co_await WaitForSeconds{0};
            log.push_back("after0@" + std::to_string(Engine::Current()->frame()));
            co_await WaitForNextFrame{};
            log.push_back("afterFrame@" + std::to_string(Engine::Current()->frame()));
        }
    };
    auto& s = scene().CreateObject("s").AddComponent<S>();
    RoutineHandle h = s.StartRoutine(s.R());
    EXPECT_EQ(s.log, std::vector<std::string>{"begin@0"});
    Frames(3);
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin@0", "after0@0", "afterFrame@1"}));
    EXPECT_FALSE(h.IsRunning());
    h.Stop(); // stopping a finished handle does nothing
    // A handle that never belonged to a routine can be stopped as well.
    RoutineHandle empty;
    empty.Stop();
}

TEST_F(Routines, UntilWhileAndWaitingForAnother) {
    struct S : Behaviour {
        bool flag = false;
        int stage = 0;
        Routine Child() {
            // The condition reads the component through this, which holds because a component's
            // routines end with it.
            co_await WaitUntil{[this] { return flag; }};
            stage = 1;
        }
        // The handle is taken by value, so the suspended routine keeps its own copy.
        Routine Parent(RoutineHandle child) {
            co_await child;
            stage = 2;
            co_await WaitWhile{[this] { return flag; }};
            stage = 3;
        }
    };
    auto& s = scene().CreateObject("s").AddComponent<S>();
    RoutineHandle child = s.StartRoutine(s.Child());
    s.StartRoutine(s.Parent(child));
    Frames(5);
    EXPECT_EQ(s.stage, 0);
    s.flag = true;
    Frames(3);
    // The child sets 1 and finishes, which releases the parent to set 2; the parent then stays in
    // WaitWhile because the flag is still true.
    EXPECT_EQ(s.stage, 2);
    s.flag = false;
    Frames(2);
    EXPECT_EQ(s.stage, 3);
}

TEST_F(Routines, StopOneStopAllAndStopOnDestroy) {
    struct S : Behaviour {
        int a = 0, b = 0;
        // The suspended routine keeps the reference, so the counter must live as long as the
        // routine. Here it is a member of the component that owns the routine.
        Routine Count(int& n) {
            for (;;) {
                ++n;
                co_await WaitForNextFrame{};
            }
        }
        Routine StopsItself() {
            StopAllRoutines();
            ++a; // runs on to the next wait, then ends
            co_await WaitForNextFrame{};
            a = 1000;
        }
    };
    auto& s = scene().CreateObject("s").AddComponent<S>();
    RoutineHandle ha = s.StartRoutine(s.Count(s.a));
    RoutineHandle hb = s.StartRoutine(s.Count(s.b));
    Frames(2);
    ha.Stop();
    Frames(2);
    // Both counters reach 1 at the start and 3 after two frames; only b goes on to 5.
    EXPECT_EQ(s.a, 3);
    EXPECT_EQ(s.b, 5);
    s.StopAllRoutines();
    EXPECT_FALSE(hb.IsRunning());
    RoutineHandle self = s.StartRoutine(s.StopsItself());
    Frames(2);
    // The line after StopAllRoutines raises a from 3 to 4, and the assignment of 1000 after the
    // wait is never reached.
    EXPECT_EQ(s.a, 4);
    EXPECT_FALSE(self.IsRunning());

    RoutineHandle hc = s.StartRoutine(s.Count(s.b));
    scene().Destroy(s.sceneObject());
    Frames(1);
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_EQ(scene().routines().runningCount(), 0u);
}

TEST_F(Routines, DelayedAndRepeatingCallsAndCancellation) {
    // Kept outside the component so that the counts can still be read after it has been destroyed.
    struct Counts {
        int pings = 0, pongs = 0;
    } counts;
    struct S : Behaviour {
        Counts* c = nullptr;
        void Awake() override {
            ExposeOperation("Ping", [this] { ++c->pings; });
            ExposeOperation("Pong", [this] { ++c->pongs; });
        }
    };
    auto& s = scene().CreateObject("s").AddComponent<S>();
    // Awake has already run with c still null. That is harmless, as the operations read c only
    // when they are called.
    s.c = &counts;
    s.Invoke("Ping", 0.5f);
    s.InvokeRepeating("Pong", 0.1f, 0.25f);
    EXPECT_TRUE(s.IsInvoking("Ping"));
    Frames(29);
    EXPECT_EQ(counts.pings, 0);
    Frames(1); // 0.5 s: frame 29, the 30th
    EXPECT_EQ(counts.pings, 1);
    Frames(1);
    EXPECT_FALSE(s.IsInvoking("Ping"));
    // Pong at 0.1, 0.35 (and the frame clock has reached about 0.517 s).
    EXPECT_EQ(counts.pongs, 2);
    s.CancelInvoke("Pong");
    Frames(60);
    EXPECT_EQ(counts.pongs, 2);
    s.Invoke("Ping", 0.1f);
    // Destroys the component alone. The 30 frames below cover 0.5 s, well past the 0.1 s at which
    // Ping was due.
    scene().Destroy(s); // dropped with the component
    Frames(30);
    EXPECT_EQ(counts.pings, 1);
}

/*
 * Checks a delayed enable or disable that runs as a routine on one component and acts on another.
 * The fixture puts owner and target on separate scene objects, so either can go while the other
 * stays. The tests start the wait, step the engine with Frames at 1/60 s of real time per frame,
 * and then read the target's flag or the routine's handle.
 */
#include "shared/helpers/BehaviourExtensions.h"
#include "support/EngineFixture.h"

using Keldo::Helpers::BehaviourExtensions;
using namespace platform;

namespace {

struct Target : Behaviour {};
struct Owner : Behaviour {};

class SetEnabledDelayedTest : public EngineTest {
protected:
    SetEnabledDelayedTest()
        : owner(scene().CreateObject("owner").AddComponent<Owner>()),
          target(scene().CreateObject("target").AddComponent<Target>()) {}
    Owner& owner;
    Target& target;
};

} // namespace

TEST_F(SetEnabledDelayedTest, WaitsRealSecondsWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        // The previous round left the target disabled, so without this the early check would fail
        // from the second scale on.
        target.SetEnabled(true);
        engine.clock().SetTimeScale(scale);
        BehaviourExtensions::SetEnabledDelayed(target, false, owner, 0.5f);
        Frames(24); // 0.4 s of real time
        EXPECT_TRUE(target.enabled()) << "too early at time scale " << scale;
        Frames(12); // 0.6 s
        EXPECT_FALSE(target.enabled()) << "not applied at time scale " << scale;
    }
}

TEST_F(SetEnabledDelayedTest, NothingHappensWhenTheOwnerStopsOrGoesFirst) {
    struct Case {
        const char* what;
        void (*interrupt)(Owner&);
    } cases[] = {
        {"owner stops its routines", [](Owner& o) { o.StopAllRoutines(); }},
        {"owner deactivated", [](Owner& o) { o.sceneObject().SetActive(false); }},
        {"owner destroyed", [](Owner& o) { o.scene().Destroy(o.sceneObject()); }},
    };
    for (auto& c : cases) {
        // A fresh engine for each case, since an interrupted owner cannot serve the next one.
        Engine e(Engine::Options{1, false});
        e.scenes().LoadSceneNow("t", nullptr);
        Owner& o = e.activeScene().CreateObject("owner").AddComponent<Owner>();
        Target& t = e.activeScene().CreateObject("target").AddComponent<Target>();
        BehaviourExtensions::SetEnabledDelayed(t, false, o, 0.5f);
        e.RunFrames(10);
        c.interrupt(o);
        // 10 + 60 frames are about 1.17 s, well past the 0.5 s delay, so a target still enabled
        // means the change was dropped and not merely late.
        e.RunFrames(60);
        EXPECT_TRUE(t.enabled()) << c.what;
    }
}

TEST_F(SetEnabledDelayedTest, ATargetDestroyedDuringTheWaitIsLeftAlone) {
    // The target's memory is gone by the time the wait ends: the sanitizer build shows a stray write.
    Ref<Target> handle(target);
    RoutineHandle wait = BehaviourExtensions::SetEnabledDelayed(target, false, owner, 0.5f);
    Frames(5);
    scene().Destroy(target.sceneObject());
    Frames(60);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(wait.IsRunning()) << "the routine ran to its end";
}

TEST_F(SetEnabledDelayedTest, AnInactiveOwnerStartsNothing) {
    owner.sceneObject().SetActive(false);
    RoutineHandle wait = BehaviourExtensions::SetEnabledDelayed(target, false, owner, 0.1f);
    EXPECT_FALSE(wait.IsRunning());
    owner.sceneObject().SetActive(true);
    // 30 frames are 0.5 s, five times the delay: activating the owner afterwards does not start
    // the refused wait.
    Frames(30);
    EXPECT_TRUE(target.enabled());
}

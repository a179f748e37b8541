/*
 * Checks a delayed switch of a body's kinematic flag, run as a routine on a separate owner. The
 * fixture starts with a kinematic body that has gravity on, so it hangs still until the switch
 * releases it. The tests start the wait, step frames of 1/60 s of real time and read the flag, the
 * body's height or the routine's handle.
 */
#include "shared/helpers/PhysicsBodyExtensions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using Keldo::Helpers::PhysicsBodyExtensions;
using namespace platform;

namespace {

struct Owner : Behaviour {};

class SetKinematicTest : public EngineTest {
protected:
    SetKinematicTest()
        : owner(scene().CreateObject("owner").AddComponent<Owner>()),
          body(scene().CreateObject("gun").AddComponent<Rigidbody>()) {
        body.sceneObject().AddComponent<BoxCollider>();
        body.SetIsKinematic(true);
        body.SetUseGravity(true);
    }
    Owner& owner;
    Rigidbody& body;
};

} // namespace

TEST_F(SetKinematicTest, WaitsRealSecondsWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        // The round before released the body; it has to be kinematic again for the early check to
        // hold.
        body.SetIsKinematic(true);
        engine.clock().SetTimeScale(scale);
        PhysicsBodyExtensions::SetKinematic(body, false, owner, 0.5f);
        Frames(24); // 0.4 s of real time
        EXPECT_TRUE(body.isKinematic()) << "too early at time scale " << scale;
        Frames(12); // 0.6 s
        EXPECT_FALSE(body.isKinematic()) << "not applied at time scale " << scale;
    }
}

TEST_F(SetKinematicTest, TheReleasedBodyFalls) {
    float y = body.transform().position().y;
    PhysicsBodyExtensions::SetKinematic(body, false, owner, 0.25f);
    // The wait takes about 15 of the 60 frames, which leaves some 0.75 s of falling.
    Frames(60);
    EXPECT_LT(body.transform().position().y, y - 1.0f);
}

TEST_F(SetKinematicTest, NothingHappensWhenTheOwnerStopsOrGoesFirst) {
    struct Case {
        const char* what;
        void (*interrupt)(Owner&);
    } cases[] = {
        {"owner stops its routines", [](Owner& o) { o.StopAllRoutines(); }},
        {"owner deactivated", [](Owner& o) { o.sceneObject().SetActive(false); }},
        {"owner destroyed", [](Owner& o) { o.scene().Destroy(o.sceneObject()); }},
    };
    for (auto& c : cases) {
        // The interruption stops or destroys the owner, so each case gets an engine of its own.
        Engine e(Engine::Options{1, false});
        e.scenes().LoadSceneNow("t", nullptr);
        Owner& o = e.activeScene().CreateObject("owner").AddComponent<Owner>();
        auto& rb = e.activeScene().CreateObject("gun").AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        PhysicsBodyExtensions::SetKinematic(rb, false, o, 0.5f);
        e.RunFrames(10);
        c.interrupt(o);
        // 70 frames in total are about 1.17 s, more than twice the delay, so the change is not
        // just still pending.
        e.RunFrames(60);
        EXPECT_TRUE(rb.isKinematic()) << c.what;
    }
}

TEST_F(SetKinematicTest, ABodyDestroyedDuringTheWaitIsLeftAlone) {
    // The body's memory is gone by the time the wait ends: the sanitizer build shows a stray write.
    RoutineHandle wait = PhysicsBodyExtensions::SetKinematic(body, false, owner, 0.5f);
    // The component is passed here, not its scene object.
    scene().Destroy(body);
    Frames(60);
    EXPECT_FALSE(wait.IsRunning());
}

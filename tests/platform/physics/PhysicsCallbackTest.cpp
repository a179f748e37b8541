/*
 * Checks when trigger and collision callbacks reach listeners, in what order, and what ends a
 * contact. The tests place colliders, attach probes and run frames; the probes append "receiver
 * event other" lines to one shared log. Tests compare that log as a whole, so an extra call fails
 * as surely as a missing one. Stays are counted on the probe and kept out of the log, which is why
 * its contents do not depend on how many frames pass. The log outlives a scene, so tests that
 * reload one per round clear it too.
 */
#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {
using Calls = std::vector<std::string>;
}

TEST_F(PhysicsTest, TriggersNeedARigidBodyOnOneSideAndKinematicCounts) {
    auto& trench = Box("trench", {0, 0, 0}, {4, 1, 4}, true);
    auto& soldier = Box("soldier", {0, 0, 0});
    Probe(trench);
    Probe(soldier);
    Frames(5);
    EXPECT_TRUE(calls.calls().empty()) << "two colliders without a body stay silent";

    // The boxes overlap from the start and nothing moves, so gaining a body is all that turns the
    // silent pair into a reported one.
    Kinematic(soldier);
    Frames(5);
    EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier", "soldier trigger-enter trench"}));
    EXPECT_GT(trench.GetComponent<PhysicsProbe>()->stays, 0);
}

TEST_F(PhysicsTest, StaticAndKinematicSolidsGiveNoCollisionCallbacks) {
    auto& wall = Box("wall", {0, 0, 0});
    // Unit boxes half a metre apart overlap by 0.5 along z, so the silence comes from the kinds of
    // collider and not from a gap.
    auto& mover = Box("mover", {0, 0, 0.5f});
    Kinematic(mover);
    Probe(wall);
    Probe(mover);
    Frames(5);
    EXPECT_TRUE(calls.calls().empty());
}

TEST_F(PhysicsTest, LeavingATriggerWhileInsideSendsExitAtOnce) {
    struct Case {
        const char* how;
        void (*leave)(Scene&, BoxCollider&);
    } cases[] = {
        {"collider disabled", [](Scene&, BoxCollider& c) { c.SetEnabled(false); }},
        {"object deactivated", [](Scene&, BoxCollider& c) { c.sceneObject().SetActive(false); }},
        {"object destroyed", [](Scene& s, BoxCollider& c) { s.Destroy(c.sceneObject()); }},
        {"parent deactivated",
         [](Scene&, BoxCollider& c) { c.transform().parent()->sceneObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        engine.scenes().LoadSceneNow("test", nullptr);
        calls.Clear();
        auto& trench = Box("trench", {0, 0, 0}, {4, 1, 4}, true);
        Probe(trench);
        SceneObject& squad = Object("squad", {0, 0, 0});
        auto& soldier = Box("soldier", {0, 0, 0});
        // The squad stands at the origin, so parenting moves nothing; it is there for the case
        // that deactivates the parent.
        soldier.transform().SetParent(&squad.transform());
        Kinematic(soldier);
        Frames(3);
        ASSERT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier"})) << c.how;

        c.leave(scene(), soldier);
        // Destroy is not held to the at-once rule: its exit has to be in the log only after the
        // frames below.
        if (std::string(c.how) != "object destroyed") {
            EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier", "trench trigger-exit soldier"}))
                << c.how;
        }
        // Running on also shows that a later step does not report the same exit a second time.
        Frames(3);
        EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier", "trench trigger-exit soldier"}))
            << c.how;
    }
}

TEST_F(PhysicsTest, WalkingThroughATriggerEntersOnceAndExitsOnce) {
    // The gate fills z = 4.5 to 5.5. With a capsule radius of 0.5 the soldier touches it from
    // about z = 4 to z = 6, roughly frames 40 to 60 of the 100, so the pair overlaps for many
    // steps but may enter just once.
    Probe(Box("gate", {0, 0, 5}, {4, 2, 1}, true));
    auto& soldier = Object("soldier", {0, 0, 0}).AddComponent<CapsuleCollider>();
    Kinematic(soldier);
    for (int i = 0; i < 100; ++i) {
        soldier.transform().Translate({0, 0, 0.1f}, Space::World);
        Frames(1);
    }
    EXPECT_EQ(calls.calls(), (Calls{"gate trigger-enter soldier", "gate trigger-exit soldier"}));
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheNearestBodyAndItsObjectHears) {
    SceneObject& ragdoll = Object("ragdoll", {0, 0, 0});
    auto& body = ragdoll.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    SceneObject& arm = Object("arm", {0.5f, 0, 0});
    arm.transform().SetParent(&ragdoll.transform());
    auto& armCollider = arm.AddComponent<BoxCollider>();
    SceneObject& hand = Object("hand", {2, 0, 0});
    hand.transform().SetParent(&arm.transform());
    auto& handCollider = hand.AddComponent<SphereCollider>();
    EXPECT_EQ(armCollider.attachedRigidbody(), &body);
    EXPECT_EQ(handCollider.attachedRigidbody(), &body);

    // A body added further down takes over the hand's collider at once, without a step, while the
    // arm stays with the ragdoll.
    auto& handBody = hand.AddComponent<Rigidbody>();
    handBody.SetIsKinematic(true);
    EXPECT_EQ(handCollider.attachedRigidbody(), &handBody);
    EXPECT_EQ(armCollider.attachedRigidbody(), &body);

    auto& mine = Box("mine", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    Probe(mine);
    Probe(armCollider);
    // The ragdoll has no collider of its own; it hears of the mine only as the object that holds
    // the arm's body.
    ragdoll.AddComponent<PhysicsProbe>(calls, "ragdoll");
    Probe(handCollider); // the hand's own body keeps it out of the ragdoll's contacts
    Frames(3);
    // The arm was made first, so its side hears first: its own object, then its body's object.
    EXPECT_EQ(calls.calls(),
              (Calls{"arm trigger-enter mine", "ragdoll trigger-enter mine", "mine trigger-enter arm"}));

    // Removing a body hands its colliders to the next body up the parents, and to none when there
    // is no other.
    scene().DestroyImmediate(handBody);
    EXPECT_EQ(handCollider.attachedRigidbody(), &body);
    scene().DestroyImmediate(body);
    EXPECT_EQ(armCollider.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, AFallingBodyLandsOnceAndComesToRest) {
    auto& ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = Box("crate", {0, 3, 0});
    auto& body = crate.sceneObject().AddComponent<Rigidbody>();
    auto& groundProbe = Probe(ground);
    auto& crateProbe = Probe(crate);

    // The crate's centre has 2.5 m to fall before its underside meets the ground, about 0.71 s, so
    // these frames must end while it is still in the air for the speed check to hold.
    Frames(30);
    EXPECT_LT(crate.transform().position().y, 3.0f) << "gravity pulls it down";
    EXPECT_LT(body.velocity().y, -1.0f);
    Frames(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body.velocity().Magnitude(), 0, 0.05f);
    EXPECT_EQ(calls.calls(), (Calls{"ground collision-enter crate", "crate collision-enter ground"}));

    // A collision names the other side's body and collider. The ground has no body, so the crate
    // gets a null rigidbody but still gets the ground's collider.
    EXPECT_EQ(groundProbe.last.rigidbody, &body);
    EXPECT_EQ(crateProbe.last.rigidbody, nullptr);
    EXPECT_EQ(crateProbe.last.collider, &ground);
    // Stops the test here when there is no contact, since the lines below index the first one.
    ASSERT_FALSE(crateProbe.last.contacts.empty());
    EXPECT_NEAR(crateProbe.last.contacts[0].normal.y, 1, 0.01f) << "from the ground towards the crate";
    EXPECT_NEAR(groundProbe.last.contacts[0].normal.y, -1, 0.01f);
    EXPECT_NEAR(crateProbe.last.contacts[0].point.y, 0, 0.05f);
}

TEST_F(PhysicsTest, LandingReportsTheImpactVelocity) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = Box("crate", {0, 1.5f, 0});
    crate.sceneObject().AddComponent<Rigidbody>();
    float impact = 0;
    struct Catch : Behaviour, CollisionListener {
        float* out;
        explicit Catch(float* o) : out(o) {}
        // The value is the other side's velocity as seen from the listener: 0 - (-4.4) = +4.4 for
        // a crate falling onto still ground. That is why the expected range is positive.
        void OnCollisionEnter(const Collision& c) override { *out = c.relativeVelocity.y; }
    };
    crate.sceneObject().AddComponent<Catch>(&impact);
    Frames(60);
    // Dropped from 1 m: about sqrt(2 g h) = 4.4 m/s; the ground comes up at the crate.
    EXPECT_GT(impact, 3.5f);
    // Since impact starts at 0, the lower bound also fails when no landing was reported; this
    // upper one leaves room for the step size.
    EXPECT_LT(impact, 5.0f);
}

// Destroys or disables what it touches, from inside the callbacks.
class Wrecker : public Behaviour, public TriggerListener {
public:
    // The counter is shared by all the wreckers of a test and not owned, so it must outlive the
    // frames that run them.
    explicit Wrecker(int* n) : count(n) {}
    void OnTriggerEnter(Collider& other) override {
        ++*count;
        // Odd calls destroy the other object and even calls disable its collider, so one run
        // covers both while contacts are still being handed out.
        if (*count % 2)
            scene().DestroyImmediate(other.sceneObject());
        else
            other.SetEnabled(false);
    }
    int* count;
};

TEST_F(PhysicsTest, ListenersMayDestroyAndDisableDuringCallbacks) {
    int count = 0;
    auto& mine = Box("mine", {0, 0, 0}, {6, 1, 6}, true);
    Kinematic(mine);
    mine.sceneObject().AddComponent<Wrecker>(&count);
    for (int i = 0; i < 6; ++i) {
        // The centres run from x = -2.5 to 2.5, so all six unit boxes lie within the mine's 6 m
        // width. They have no bodies, so they trigger with the mine but not with each other.
        auto& s = Box("s" + std::to_string(i), {static_cast<float>(i) - 2.5f, 0, 0});
        s.sceneObject().AddComponent<Wrecker>(&count);
    }
    Frames(5);
    // The mine hears each of the six pairs once; the others' listeners go with their colliders.
    EXPECT_EQ(count, 6);
    // Calls 1, 3 and 5 destroyed their box and calls 2, 4 and 6 disabled theirs, which leaves just
    // the mine to be found.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 10).size(), 1u);
}

TEST_F(PhysicsTest, CallbacksComeInAStableOrder) {
    auto run = [&] {
        engine.scenes().LoadSceneNow("test", nullptr);
        calls.Clear();
        auto& zone = Box("zone", {0, 0, 0}, {10, 1, 10}, true);
        Kinematic(zone);
        Probe(zone);
        // For i = 0 to 7 the x positions are -4, 1, -2, 3, 0, -3, 2, -1. Creation order and order
        // in space differ on purpose, so the check below passes only if callbacks follow creation
        // order.
        for (int i = 0; i < 8; ++i)
            Box("u" + std::to_string(i), {static_cast<float>((i * 5) % 8) - 4, 0, 0});
        Frames(2);
        return calls.calls();
    };
    Calls first = run();
    ASSERT_EQ(first.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[static_cast<size_t>(i)], "zone trigger-enter u" + std::to_string(i));
    EXPECT_EQ(run(), first);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTriggerNorCollide) {
    physics().IgnoreLayerCollision(9, 10);
    auto& trench = Box("trench", {0, 0, 0}, {4, 1, 4}, true, 9);
    auto& soldier = Box("soldier", {0, 0, 0}, {1, 1, 1}, false, 10);
    Kinematic(soldier);
    Probe(trench);
    Frames(3);
    EXPECT_TRUE(calls.calls().empty());
    // Nothing moves here: lifting the ignore must be enough for a pair that already overlaps to
    // enter.
    physics().IgnoreLayerCollision(9, 10, false);
    Frames(3);
    EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier"}));
}

TEST_F(PhysicsTest, UnloadingTheSceneSendsNoExits) {
    auto& trench = Box("trench", {0, 0, 0}, {4, 1, 4}, true);
    Probe(trench);
    Kinematic(Box("soldier", {0, 0, 0}));
    Frames(2);
    ASSERT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier"}));
    // The trench was still occupied, so an exit sent during unloading would show up in the log.
    engine.scenes().LoadSceneNow("next", nullptr);
    EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter soldier"}));
}

TEST_F(PhysicsTest, ADisabledListenerHearsNothingAndIsNotToldLater) {
    auto& gate = Box("gate", {0, 0, 0}, {4, 1, 4}, true);
    PhysicsProbe& probe = Probe(gate);
    // This switches off the listener and not the gate's collider, so the overlap itself still
    // begins and goes on.
    probe.SetEnabled(false);
    Kinematic(Box("soldier", {0, 0, 0}));
    Frames(3);
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_EQ(probe.stays, 0);

    probe.SetEnabled(true);
    Frames(3);
    EXPECT_TRUE(calls.calls().empty()); // the enter went by while it was disabled
    EXPECT_GT(probe.stays, 0);
}

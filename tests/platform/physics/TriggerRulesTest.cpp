// Trigger contacts as the rules have them, where the engine finds them itself: on the step where the shapes
// first meet (at the poses the step starts from), once per pair, heard on both sides and by a body's object.
#include "PhysicsTestSupport.h"

using namespace platform;

namespace {
using Calls = std::vector<std::string>;
}

TEST_F(PhysicsTest, ATriggerEntersOnTheStepWhereTheShapesFirstMeet) {
    // A kinematic sphere of radius 0.5 steps 0.125 towards a unit box from x = -3: it touches the face at
    // x = -0.5 from x = -1 on, after 16 moves; stepping back, it leaves after 17.
    Probe(Box("trench", {0, 0, 0}, {1, 1, 1}, true));
    SceneObject& mover = Object("mover", {-3, 0, 0});
    Kinematic(mover.AddComponent<SphereCollider>());
    int entered = -1, left = -1;
    for (int k = 0; k <= 40 && left < 0; ++k) {
        float x = k <= 20 ? -3 + 0.125f * static_cast<float>(k) : -3 + 0.125f * static_cast<float>(40 - k);
        mover.transform().SetPosition({x, 0, 0});
        Step();
        if (entered < 0 && !calls.calls().empty()) entered = k;
        if (calls.calls().size() == 2) left = k;
    }
    EXPECT_EQ(entered, 16);
    EXPECT_EQ(left, 25) << "x = -1.125 again";
    EXPECT_EQ(calls.calls(), (Calls{"trench trigger-enter mover", "trench trigger-exit mover"}));
}

TEST_F(PhysicsTest, AFallingBodyMeetsATriggerWhereTheStepStarts) {
    // The step finds contacts before it moves the body: the enter comes with the first step that starts
    // with the sphere's bottom below the volume's top (y = 0).
    Probe(Box("river", {0, -0.5f, 0}, {4, 1, 4}, true));
    auto& ball = Object("ball", {0, 3, 0}).AddComponent<SphereCollider>();
    ball.sceneObject().AddComponent<Rigidbody>();
    for (int i = 0; i < 100 && calls.calls().empty(); ++i) {
        float before = ball.transform().position().y;
        Step();
        EXPECT_EQ(!calls.calls().empty(), before <= 0.5f) << "step " << i << " from y = " << before;
    }
    EXPECT_EQ(calls.calls(), (Calls{"river trigger-enter ball"}));
}

TEST_F(PhysicsTest, EachTriggerPairIsHeardOnceOnEachSide) {
    struct Case {
        const char* what;
        bool aTrigger, aBody, bTrigger, bBody;
        Calls expected;
    } cases[] = {
        {"trigger and solid, both on bodies",
         true,
         true,
         false,
         true,
         {"a trigger-enter b", "b trigger-enter a"}},
        {"two triggers on bodies", true, true, true, true, {"a trigger-enter b", "b trigger-enter a"}},
        {"trigger on a body, static trigger",
         true,
         true,
         true,
         false,
         {"a trigger-enter b", "b trigger-enter a"}},
        {"trigger on a body, static solid",
         true,
         true,
         false,
         false,
         {"a trigger-enter b", "b trigger-enter a"}},
        {"static trigger, solid on a body",
         true,
         false,
         false,
         true,
         {"a trigger-enter b", "b trigger-enter a"}},
        {"two static triggers", true, false, true, false, {}},
        {"static trigger, static solid", true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        engine.scenes().LoadSceneNow("test", nullptr);
        calls.Clear();
        auto& a = Box("a", {0, 0, 0}, {2, 1, 2}, c.aTrigger);
        auto& b = Box("b", {0.5f, 0, 0}, {1, 1, 1}, c.bTrigger);
        if (c.aBody) Kinematic(a);
        if (c.bBody) Kinematic(b);
        Probe(a);
        Probe(b);
        Step();
        Step();
        EXPECT_EQ(calls.calls(), c.expected) << c.what;
        b.transform().SetPosition({5, 0, 0});
        Step();
        Calls then = c.expected;
        if (!then.empty()) then.insert(then.end(), {"a trigger-exit b", "b trigger-exit a"});
        EXPECT_EQ(calls.calls(), then) << c.what;
    }
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyIsHeardOnTheBodysObject) {
    SceneObject& strike = Object("strike", {0, 0, 0});
    strike.AddComponent<Rigidbody>().SetIsKinematic(true);
    SceneObject& zone = Object("zone", {0, 0, 0});
    zone.transform().SetParent(&strike.transform());
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.SetSize({3, 1, 3});
    volume.SetIsTrigger(true);
    Probe(volume);
    strike.AddComponent<PhysicsProbe>(calls, "strike");
    Probe(Box("rock", {1, 0, 0})); // static: only the body makes the pair count
    Step();
    EXPECT_EQ(calls.calls(),
              (Calls{"zone trigger-enter rock", "strike trigger-enter rock", "rock trigger-enter zone"}));
    strike.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(calls.calls().size(), 6u);
    EXPECT_EQ(calls.calls().back(), "rock trigger-exit zone");
}

TEST_F(PhysicsTest, ListenersAddedDuringAContactHearItsStays) {
    // A collider on a child of a body: listeners may come on its own object or on the body's.
    SceneObject& soldier = Object("soldier", {0, 0, 0});
    soldier.AddComponent<Rigidbody>().SetIsKinematic(true);
    SceneObject& figure = Object("figure", {0, 0, 0});
    figure.transform().SetParent(&soldier.transform());
    figure.AddComponent<CapsuleCollider>();
    Box("mines", {0, 0, 0}, {3, 1, 3}, true);
    Step();
    Step();
    PhysicsProbe& onBody = soldier.AddComponent<PhysicsProbe>(calls, "soldier");
    Step();
    EXPECT_EQ(onBody.stays, 1);
    PhysicsProbe& onFigure = figure.AddComponent<PhysicsProbe>(calls, "figure");
    Step();
    EXPECT_EQ(onBody.stays, 2);
    EXPECT_EQ(onFigure.stays, 1);
    EXPECT_TRUE(calls.calls().empty()) << "the enter went by before they came";
    // Moved under another body, the collider is heard there.
    SceneObject& carrier = Object("carrier", {0, 0, 0});
    carrier.AddComponent<Rigidbody>().SetIsKinematic(true);
    PhysicsProbe& onCarrier = carrier.AddComponent<PhysicsProbe>(calls, "carrier");
    figure.transform().SetParent(&carrier.transform());
    Step();
    EXPECT_EQ(onBody.stays, 2);
    EXPECT_EQ(onFigure.stays, 2);
    EXPECT_EQ(onCarrier.stays, 1);
}

TEST_F(PhysicsTest, TurningAColliderIntoATriggerAndBackEntersAndExits) {
    // As the wreck of a vehicle does: solid while it falls, a trigger after.
    auto& wreck = Box("wreck", {0, 0, 0});
    Kinematic(wreck);
    Probe(wreck);
    Probe(Box("field", {0, 0, 0}, {4, 1, 4}));
    Step();
    EXPECT_TRUE(calls.calls().empty()) << "kinematic against static gives nothing";
    wreck.SetIsTrigger(true);
    Step();
    wreck.SetIsTrigger(false);
    Step();
    EXPECT_EQ(calls.calls(), (Calls{"wreck trigger-enter field", "field trigger-enter wreck",
                                    "wreck trigger-exit field", "field trigger-exit wreck"}));
}

TEST_F(PhysicsTest, ATriggerThatLeavesTheWorldSendsItsExitsAtOnce) {
    // On an object that is deactivated its own listeners hear nothing more; one that is destroyed still
    // hears the exits its collider sends on the way out.
    const Calls both = {"trench trigger-exit soldier", "soldier trigger-exit trench"};
    const Calls soldierOnly = {"soldier trigger-exit trench"};
    struct Case {
        const char* how;
        void (*leave)(Scene&, BoxCollider&);
        bool atOnce;
        const Calls& exits;
    } cases[] = {
        {"trigger disabled", [](Scene&, BoxCollider& c) { c.SetEnabled(false); }, true, both},
        {"trigger's object deactivated", [](Scene&, BoxCollider& c) { c.sceneObject().SetActive(false); },
         true, soldierOnly},
        {"trigger's object destroyed", [](Scene& s, BoxCollider& c) { s.DestroyImmediate(c.sceneObject()); },
         true, both},
        {"made solid, ends with the next step", [](Scene&, BoxCollider& c) { c.SetIsTrigger(false); }, false,
         both},
    };
    for (const Case& c : cases) {
        engine.scenes().LoadSceneNow("test", nullptr);
        calls.Clear();
        auto& trench = Box("trench", {0, 0, 0}, {4, 1, 4}, true);
        Probe(trench);
        auto& soldier = Box("soldier", {0, 0, 0});
        Kinematic(soldier);
        PhysicsProbe& heard = Probe(soldier);
        Step();
        Calls expected = {"trench trigger-enter soldier", "soldier trigger-enter trench"};
        ASSERT_EQ(calls.calls(), expected) << c.how;
        c.leave(scene(), trench);
        if (!c.atOnce) Step();
        expected.insert(expected.end(), c.exits.begin(), c.exits.end());
        EXPECT_EQ(calls.calls(), expected) << c.how;
        int stays = heard.stays;
        Step();
        Step();
        EXPECT_EQ(calls.calls(), expected) << c.how;
        EXPECT_EQ(heard.stays, stays) << c.how;
    }
}

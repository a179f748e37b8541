/*
 * Checks how rivers, mine fields and bridges act on soldiers, and how the obstacle manager sets up
 * a level and calls artillery. The soldier tests place trigger boxes, put soldiers in and out of
 * them with Walk(), and read the movement, health and camera state that results. The manager tests
 * build a small level from flags and templates, step a frame so the manager can act, and then
 * inspect what is shown or spawned. Timed checks count frames at 60 per second, so frames spent
 * inside the helpers matter.
 */
#include "BattlefieldFixture.h"
#include "game/battlefield/BridgePassedTrigger.h"
#include "game/battlefield/EnvironmentObstacle.h"
#include "game/battlefield/ObstacleManager.h"
#include "platform/anim/AnimController.h"
#include <vector>

using platform::Vector3;

class ObstacleTest : public BattlefieldTest {
protected:
    // A trigger box with an obstacle of the kind (or a bridge's end) on it.
    template <class T>
    T& Zone(const char* name, Vector3 at, Vector3 size) {
        platform::SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        // The behaviour joins the object once the box is already sized and a trigger.
        return o.AddComponent<T>();
    }
    EnvironmentObstacle& Obstacle(ObstacleType type, Vector3 at, Vector3 size) {
        auto& e = Zone<EnvironmentObstacle>("obstacle", at, size);
        e.obstacleType = type;
        return e;
    }
    // Steps a soldier to a point and lets physics see it there.
    void Walk(SoldierBehaviour& s, Vector3 to) {
        // The soldier jumps rather than marches, so zones between the two points are not entered.
        // Each call costs two frames, which the mine test's timing has to include.
        s.transform().SetPosition(to);
        Frames(2);
    }
    // This dereferences the soldier's movement link, so the tests step at least one frame after
    // making a soldier before they use it.
    SoldierMovement& Movement(SoldierBehaviour& s) { return *s.soldier_Movement; }
};

// A river slows every kind of either side to its wading speed and gives back the kind's dry speed.
TEST_F(ObstacleTest, RiverSlowsBothSidesAndLeavingRestoresTheKindsSpeed) {
    // The box is centred on z 20 and 4 deep, so it covers z 18 to 22; the soldiers start at 10 and
    // leave to 30, well clear of both banks.
    Obstacle(ObstacleType::River, {0, 0, 20}, {14, 2, 4});
    struct Case {
        int index;
        float wading, dry;
    };
    // In each row wading is 0.75 below the dry speed: index 7 goes from 1.0 to 0.25. The rows
    // differ so that a single fixed speed for all kinds would fail.
    const Case cases[] = {{0, 0.75f, 1.5f}, {7, 0.25f, 1.0f}, {8, 1.25f, 2.0f}, {9, 0.75f, 1.5f}};
    for (bool side : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "side " << side << " index " << c.index);
            SoldierBehaviour& s = Soldier({0, 0, 10}, side);
            // The kind is chosen before the soldier's first frame.
            s.soldierIndex = c.index;
            Frames(1);
            Walk(s, {0, 0, 20});
            EXPECT_FLOAT_EQ(Movement(s).speed, c.wading);
            // A poisoned soldier's slow step does not survive the bank.
            Movement(s).SetSlowEffect(true);
            Walk(s, {0, 0, 30});
            EXPECT_FLOAT_EQ(Movement(s).speed, c.dry);
            // Removed at once, so the next case starts with a lone soldier and no opponent left
            // over from this one.
            scene().DestroyImmediate(s.sceneObject());
        }
    }
}

TEST_F(ObstacleTest, MineFieldKillsWhoeverIsInsideHalfASecondAfterTheFirstStep) {
    CameraShake& shake = Shake();
    // The field covers x -2 to 2 and z 18 to 22, so both mines and the entry points at x -0.5, 0
    // and 0.5 lie inside.
    EnvironmentObstacle& field = Obstacle(ObstacleType::Mines, {0, 0, 20}, {4, 2, 4});
    auto& anim = field.sceneObject().AddComponent<platform::AnimController>();
    anim.SetController("mines");
    for (float x : {-1.0f, 1.0f})
        scene().CreateObject("mine", &field.transform()).transform().SetPosition({x, 0, 20});
    int explosions = 0;
    // The template's callback runs for each copy made, which turns the number of blasts into a
    // plain count.
    field.Explosion = platform::Template("boom", [&explosions](platform::SceneObject&) { ++explosions; });

    SoldierBehaviour& first = Soldier({0, 0, 10}, true, 100, "first");
    SoldierBehaviour& leaves = Soldier({0, 0, 10}, false, 100, "leaves");
    SoldierBehaviour& late = Soldier({0, 0, 10}, false, 100, "late");
    SoldierBehaviour& after = Soldier({0, 0, 10}, true, 100, "after");
    Frames(1);
    Walk(first, {0, 0, 20});
    EXPECT_TRUE(field.explosion);
    EXPECT_TRUE(anim.IsInState("Triggered"));
    // The four walks take 2 frames each, 8 in all, so the late soldier still enters well before
    // the 30 frames of the half-second delay are over.
    Walk(leaves, {0.5f, 0, 20});
    Walk(leaves, {0.5f, 0, 10});
    Walk(late, {-0.5f, 0, 20});
    EXPECT_FALSE(first.isDead);
    // These bring the total to 38 frames since the first step began, past the delay however the
    // entry frame falls.
    Frames(30);
    EXPECT_TRUE(first.isDead);
    EXPECT_TRUE(late.isDead);
    // Leaving before the blast takes a soldier off the field's list; having stepped on it is not
    // enough to be killed.
    EXPECT_FALSE(leaves.isDead);
    // One blast for each of the two mines, not one for each victim.
    EXPECT_EQ(explosions, 2);
    for (platform::Transform* mine : field.transform().children())
        EXPECT_FALSE(mine->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(shake.startingIntensity, 3);
    EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.5f);
    // Spent: later soldiers are listed, nothing happens.
    Walk(after, {0, 0, 20});
    // Twice the delay, so a second countdown would have time to run out and show.
    Frames(60);
    EXPECT_FALSE(after.isDead);
    EXPECT_EQ(explosions, 2);
}

TEST_F(ObstacleTest, BridgeSteersSoldiersOntoItAndItsEndsSendThemBackToTheirLanes) {
    Obstacle(ObstacleType::Bridge, {0, 0, 20}, {14, 2, 1});
    // Two ends stand in line because the off-lane soldier is expected to react differently to the
    // first and the second one it enters.
    Zone<BridgePassedTrigger>("bridge end", {0, 0, 26}, {14, 2, 1});
    Zone<BridgePassedTrigger>("far end", {0, 0, 30}, {14, 2, 1});
    for (bool side : {true, false}) {
        SCOPED_TRACE(side ? "player" : "enemy");
        SoldierBehaviour& offLane = Soldier({4, 0, 15}, side, 100, "off lane");
        SoldierBehaviour& onLane = Soldier({0.5f, 0, 15}, side, 100, "on lane");
        SoldierBehaviour& walkingOut = Soldier({-4, 0, 15}, side, 100, "walking out");
        Frames(1);
        // The remembered lane matches each soldier's starting x, which is the lane it is to return
        // to after the bridge.
        Movement(offLane).firstPoseX = 4;
        Movement(onLane).firstPoseX = 0.5f;
        Movement(walkingOut).firstMove = true;

        Walk(offLane, {4, 0, 20});
        Walk(onLane, {0.5f, 0, 20});
        Walk(walkingOut, {-4, 0, 20});
        EXPECT_TRUE(Movement(offLane).bridgeMove);
        EXPECT_FALSE(Movement(offLane).bridgeEnd);
        EXPECT_TRUE(Movement(onLane).bridgeMove);
        EXPECT_FALSE(Movement(walkingOut).bridgeMove); // an entry during a first move is ignored

        // Steering brings the off-lane soldier onto the bridge, then it marches straight.
        Movement(offLane).move = true;
        // Four seconds to get from x 4 to within 1 of the middle, a shift of at least 3 units.
        Frames(240);
        EXPECT_FALSE(Movement(offLane).bridgeMove);
        EXPECT_LE(std::abs(offLane.transform().position().x), 1.0f);
        // Marching stops again so that the soldier stays where the following Walk() calls place
        // it.
        Movement(offLane).move = false;

        // This soldier is still steering when it meets the end, unlike the off-lane one, and so
        // its flag is set at the first end.
        Walk(onLane, {0.5f, 0, 26});
        EXPECT_TRUE(Movement(onLane).bridgeEnd);
        Walk(offLane, {0.5f, 0, 26});
        // Steering had already finished for this soldier, so the first end leaves both flags clear
        // and the second one sets them.
        EXPECT_FALSE(Movement(offLane).bridgeEnd);
        EXPECT_FALSE(Movement(offLane).firstMove);
        Walk(offLane, {0.5f, 0, 30});
        EXPECT_TRUE(Movement(offLane).bridgeEnd);
        EXPECT_TRUE(Movement(offLane).firstMove); // walks back out to its lane
        // The bridge and its ends are kept for the other side's pass, so its soldiers must not
        // meet these.
        for (SoldierBehaviour* s : {&offLane, &onLane, &walkingOut})
            scene().DestroyImmediate(s->sceneObject());
    }
}

class ObstacleManagerTest : public ObstacleTest {
protected:
    // A level's obstacle manager with the flags, two mine points, the two field stretches and an artillery
    // template that marks where it lands.
    ObstacleManager& Manager(bool mines, bool river, bool artillery, bool bridge) {
        platform::SceneObject& o = scene().CreateObject("obstacles");
        auto& m = o.AddComponent<ObstacleManager>();
        m.mines = mines;
        m.river = river;
        m.artileryStrike = artillery;
        m.bridge = bridge;
        m.mineExpoPoses = scene().CreateObject("mine points");
        for (float z : {12.0f, 18.0f})
            scene().CreateObject("point", &m.mineExpoPoses->transform()).transform().SetPosition({2, 0, z});
        // Both stretches get the same two children in a fixed order, the variant with the obstacle
        // at 0 and the one without at 1, and Shown() is called with these indices.
        for (auto* node : {&m.riverP, &m.bridgeP}) {
            *node = scene().CreateObject("stretch");
            scene().CreateObject("with", &(*node)->transform());
            scene().CreateObject("without", &(*node)->transform());
        }
        m.playerSoldiers = scene().CreateObject("player soldiers");
        m.mineTemplate = platform::Template(
            "mines", [](platform::SceneObject& root) { root.AddComponent<EnvironmentObstacle>(); });
        m.artileryTemplate = platform::Template("artillery", [](platform::SceneObject& root) {
            root.SetTag("Artillery");
            // The template carries a wrong kind on purpose: the later check for an artillery
            // strike passes only if the kind is changed after the copy is made.
            root.AddComponent<EnvironmentObstacle>().obstacleType = ObstacleType::River;
        });
        return m;
    }
    static bool Shown(const platform::Ref<platform::SceneObject>& node, int child) {
        return node->transform().GetChild(child).sceneObject().activeSelf();
    }
};

TEST_F(ObstacleManagerTest, FlagsSwitchEachObstacleOnOrOff) {
    struct Case {
        bool mines, river, artillery, bridge;
    };
    // Each flag is seen both on and off across the rows.
    const Case cases[] = {{false, false, false, false},
                          {true, false, false, true},
                          {false, true, true, false},
                          {true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mines << c.river << c.artillery << c.bridge);
        // A fresh scene per row, since the search for obstacles would otherwise count mine fields
        // left by the row before.
        engine.scenes().LoadSceneNow("test", nullptr);
        ObstacleManager& m = Manager(c.mines, c.river, c.artillery, c.bridge);
        Frames(1);
        EXPECT_EQ(Shown(m.riverP, 0), c.river);
        EXPECT_EQ(Shown(m.riverP, 1), !c.river);
        EXPECT_EQ(Shown(m.bridgeP, 0), c.bridge);
        EXPECT_EQ(Shown(m.bridgeP, 1), !c.bridge);
        std::vector<EnvironmentObstacle*> fields = scene().FindObjectsOfType<EnvironmentObstacle>();
        ASSERT_EQ(fields.size(), c.mines ? 2u : 0u);
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i]->obstacleType, ObstacleType::Mines);
            // The fields come back in the order of the mine points, at z 12 and then 18.
            EXPECT_FLOAT_EQ(fields[i]->transform().position().z, i == 0 ? 12 : 18);
        }
        EXPECT_EQ(m.IsInvoking("SpawnArtileryStrike"), c.artillery);
    }
}

TEST_F(ObstacleManagerTest, ArtilleryEvery45SecondsOnAPlayersSoldierOrAnywhereOnTheField) {
    ObstacleManager& m = Manager(false, false, true, false);
    Frames(1);
    // The frames at which the count of strikes grows; a scaled wait may end a frame late while summed frame
    // times round.
    auto frameOfStrike = [this](size_t count) {
        // The count starts at the call, so a second call measures the gap since the first strike.
        // The limit is one second beyond the 45 expected, and the -1 returned after it fails the
        // lower bound.
        for (int f = 1; f <= 60 * 46; ++f) {
            Frames(1);
            if (scene().FindObjectsWithTag("Artillery").size() >= count) return f;
        }
        return -1;
    };
    int first = frameOfStrike(1);
    EXPECT_GE(first, 60 * 45 - 1);
    EXPECT_LE(first, 60 * 45 + 1);
    std::vector<platform::SceneObject*> strikes = scene().FindObjectsWithTag("Artillery");
    ASSERT_EQ(strikes.size(), 1u);
    // No player's soldiers: a random point of the 12 x 35 area.
    Vector3 p = strikes[0]->transform().position();
    EXPECT_LE(std::abs(p.x), 6.0f);
    EXPECT_EQ(p.y, 0);
    EXPECT_GE(p.z, 0.0f);
    EXPECT_LE(p.z, 35.0f);
    EXPECT_EQ(strikes[0]->GetComponent<EnvironmentObstacle>()->obstacleType, ObstacleType::ArtileryStrike);

    // With a single soldier under the node the choice has one outcome, so the strike's place can
    // be compared exactly.
    scene().CreateObject("soldier", &m.playerSoldiers->transform()).transform().SetPosition({3, 0, 17});
    int second = frameOfStrike(2);
    EXPECT_GE(second, 60 * 45 - 1);
    EXPECT_LE(second, 60 * 45 + 2);
    strikes = scene().FindObjectsWithTag("Artillery");
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_EQ(strikes[1]->transform().position(), (Vector3{3, 0, 17}));
}

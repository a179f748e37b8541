#include "game/battlefield/RocketAmmo.h"
#include "BattlefieldFixture.h"
#include <cmath>
#include <vector>

using platform::Vector3;

namespace {
// A rocket as the templates make it: two-key z curve, two- or three-key x and y curves.
RocketAmmo& MakeRocket(platform::Scene& scene, Vector3 at, bool straight, bool apc = false) {
    platform::SceneObject& o = scene.CreateObject("rocket");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<RocketAmmo>();
    r.constantMove = straight;
    r.ApcAmmo = apc;
    r.range = 2;
    r.whatIsEnemy = GameLayers::OpponentsOf(true);
    r.movementCurvez = platform::AnimationCurve::Linear(0, 0, 1, 1);
    if (straight) {
        // Flat tangents keep the three curves one shape whatever values are written, so the path is a line.
        r.movementCurvez = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
        r.movementCurveY = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
        r.movementCurveX = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    } else {
        r.movementCurveY = platform::AnimationCurve({{0, 0}, {0.5f, 0}, {1, 0}});
        r.movementCurveX = platform::AnimationCurve({{0, 0}, {0.5f, 0}, {1, 0}});
    }
    return r;
}
} // namespace

class RocketAmmoTest : public BattlefieldTest {};

TEST_F(RocketAmmoTest, ArcClimbsAboveItsStartAndComesDownOnTheTargetsGroundPoint) {
    SoldierBehaviour& target = Soldier({3, 1, 20}, false);
    RocketAmmo& rocket = MakeRocket(scene(), {0, 2, 0}, false);
    platform::Ref<RocketAmmo> ref(rocket);
    rocket.StartRocketLaunchEnemy(target.sceneObject(), &target, 5, 5);
    // The path is fixed at launch: the target walking on does not bend it.
    target.transform().SetPosition({-4, 1, 30});
    float highest = 0;
    Vector3 last;
    int frames = 0;
    while (ref && frames < 100) {
        last = ref->transform().position();
        highest = std::max(highest, last.y);
        Frames(1);
        ++frames;
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_NEAR(last.x, 3, 1e-3);
    EXPECT_NEAR(last.y, 0, 1e-3);
    EXPECT_NEAR(last.z, 20, 1e-3);
    EXPECT_EQ(frames, 31); // 0.5 s of flight at 60 frames per second, destroyed at the end of the hit frame
}

TEST_F(RocketAmmoTest, StraightFlightStaysOnTheLineFromStartToTarget) {
    SoldierBehaviour& target = Soldier({4, 1, 10}, false);
    RocketAmmo& rocket = MakeRocket(scene(), {0, 3, 0}, true);
    platform::Ref<RocketAmmo> ref(rocket);
    rocket.StartRocketLaunchEnemy(target.sceneObject(), &target, 5, 5);
    const Vector3 s{0, 3, 0}, t{4, 1, 10};
    while (ref) {
        Vector3 p = ref->transform().position();
        float u = (p.z - s.z) / (t.z - s.z);
        EXPECT_NEAR(p.x, s.x + (t.x - s.x) * u, 1e-3);
        EXPECT_NEAR(p.y, s.y + (t.y - s.y) * u, 1e-3);
        if (p.z > 0.01f) {
            EXPECT_GT(ref->transform().forward().z, 0.5f); // faces along its flight
        }
        Frames(1);
    }
}

TEST_F(RocketAmmoTest, CarrierShellFliesATenthOfASecond) {
    SoldierBehaviour& target = Soldier({0, 1, 10}, false);
    RocketAmmo& shell = MakeRocket(scene(), {0, 1, 0}, true, true);
    platform::Ref<RocketAmmo> ref(shell);
    shell.StartRocketLaunchEnemy(target.sceneObject(), &target, 5, 5);
    int frames = 0;
    while (ref && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
}

// The rocket's hit: the live target alone takes the hit; a target that died in flight turns it into an
// area blast on the enemy layers within range, and only a blast that catches someone shakes the camera.
TEST_F(RocketAmmoTest, DirectHitOnALiveTargetAreaBlastWhenItIsGone) {
    enum class Fate { Lives, Dies, Removed };
    struct Case {
        const char* name;
        bool apc;
        Fate target;
        bool neighbourInRange;
        float targetLoss, neighbourLoss, allyLoss;
        bool shakes;
    };
    const Case cases[] = {
        {"live target: direct hit only", false, Fate::Lives, true, 6, 0, 0, false},
        {"target died in flight: blast over the area", false, Fate::Dies, true, 0, 6, 0, true},
        {"target removed, nobody in range: no shake", false, Fate::Removed, false, 0, 0, 0, false},
        {"carrier shell: always a direct hit", true, Fate::Dies, true, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes().LoadSceneNow("test", nullptr);
        CameraShake& shake = Shake();
        SoldierBehaviour& target = Soldier({0, 0, 10}, false, 100, "target");
        SoldierBehaviour& neighbour =
            Soldier({c.neighbourInRange ? 1.0f : 5.0f, 0, 10}, false, 100, "neighbour");
        SoldierBehaviour& ally = Soldier({-1, 0, 10}, true, 100, "ally");
        Frames(1);
        RocketAmmo& rocket = MakeRocket(scene(), {0, 1, 0}, true, c.apc);
        rocket.StartRocketLaunchEnemy(target.sceneObject(), &target, 3, 6);
        platform::Ref<SoldierBehaviour> targetRef(target);
        if (c.target == Fate::Dies) target.isDead = true;
        if (c.target == Fate::Removed) scene().DestroyImmediate(target.sceneObject());
        Frames(40);
        if (targetRef) {
            EXPECT_FLOAT_EQ(100 - Health(target), c.targetLoss);
        }
        EXPECT_FLOAT_EQ(100 - Health(neighbour), c.neighbourLoss);
        EXPECT_FLOAT_EQ(100 - Health(ally), c.allyLoss);
        EXPECT_EQ(shake.shakeTimerTotal > 0, c.shakes);
    }
}

TEST_F(RocketAmmoTest, TowerHitLosesTheWholePartOfTheAttackPower) {
    TowerBehaviour& tower = Tower({0, 0, 10}, false);
    Frames(1);
    int before = tower.currentHealth;
    RocketAmmo& rocket = MakeRocket(scene(), {0, 1, 0}, false);
    rocket.StartRocketLaunchTower(tower.sceneObject(), &tower, 7.9f, 1);
    EXPECT_TRUE(rocket.attackFromTower);
    Frames(40);
    EXPECT_EQ(before - tower.currentHealth, 7);
}

TEST_F(RocketAmmoTest, ASecondLaunchRetargetsButDoesNotRestartTheFlight) {
    SoldierBehaviour& first = Soldier({0, 0, 10}, false, 100, "first");
    SoldierBehaviour& second = Soldier({0, 0, 12}, false, 100, "second");
    RocketAmmo& rocket = MakeRocket(scene(), {0, 1, 0}, true);
    rocket.StartRocketLaunchEnemy(first.sceneObject(), &first, 1, 4);
    Frames(10);
    rocket.StartRocketLaunchEnemy(second.sceneObject(), &second, 1, 4);
    Frames(30);
    EXPECT_FLOAT_EQ(Health(first), 100);
    EXPECT_FLOAT_EQ(Health(second), 96); // the hit goes to the recorded target, wherever the path ends
}

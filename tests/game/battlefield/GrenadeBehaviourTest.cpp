/*
 * Throws a grenade at a soldier in a simulated scene and checks its arc, its landing point, whom
 * the blast hurts and how long the grenade outlives it. Grenade() supplies a configured grenade,
 * MoveToEnemy() starts the flight, and the tests then step frames, so the expectations hang on
 * frame counts at 60 frames per second.
 */
#include "game/battlefield/GrenadeBehaviour.h"
#include "BattlefieldFixture.h"

using platform::Vector3;

class GrenadeBehaviourTest : public BattlefieldTest {
protected:
    Skill::GrenadeBehaviour& Grenade(Vector3 at) {
        platform::SceneObject& o = scene().CreateObject("grenade");
        o.transform().SetPosition(at);
        auto& g = o.AddComponent<Skill::GrenadeBehaviour>();
        g.range = 2;
        // The mask holds the opponents of side true, so soldiers made with false can be hurt and
        // the ally made with true cannot.
        g.whatIsEnemy = GameLayers::OpponentsOf(true);
        g.BombExplosion = platform::Template("blast", [](platform::SceneObject& root) {
            root.transform().SetLocalScale({3, 3, 3});
        });
        return g;
    }
};

TEST_F(GrenadeBehaviourTest, HighArcLandsWhereTheTargetStoodAtTheThrow) {
    SoldierBehaviour& target = Soldier({2, 0, 15}, false);
    Skill::GrenadeBehaviour& g = Grenade({0, 1.5f, 5});
    g.MoveToEnemy(&target);
    target.transform().SetPosition({-3, 0, 18}); // walks away after the throw
    float highest = 0;
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        highest = std::max(highest, g.transform().position().y);
    }
    EXPECT_GT(highest, 4.0f); // well above both ends
    Frames(2);
    Vector3 p = g.transform().position();
    EXPECT_NEAR(p.x, 2, 1e-3);
    // The end point is half a unit below the target's height of 0.
    EXPECT_NEAR(p.y, -0.5f, 1e-3);
    EXPECT_NEAR(p.z, 15, 1e-3);
    // The blast, a third of its size, rides on the grenade.
    ASSERT_EQ(g.transform().childCount(), 1);
    EXPECT_NEAR(g.transform().GetChild(0).localScale().x, 1, 1e-4);
}

TEST_F(GrenadeBehaviourTest, HurtsOnlyEnemiesWithinItsRangeAndGoesASecondAfterTheBlast) {
    CameraShake& shake = Shake();
    SoldierBehaviour& target = Soldier({0, 0, 10}, false, 100, "target");
    SoldierBehaviour& near = Soldier({1.5f, 0, 10}, false, 100, "near");
    SoldierBehaviour& far = Soldier({4, 0, 10}, false, 100, "far");
    SoldierBehaviour& ally = Soldier({-1, 0, 10}, true, 100, "ally");
    Skill::GrenadeBehaviour& g = Grenade({0, 1, 0});
    platform::Ref<Skill::GrenadeBehaviour> ref(g);
    g.MoveToEnemy(&target);
    Frames(32);
    EXPECT_FLOAT_EQ(Health(target), 90);
    EXPECT_FLOAT_EQ(Health(near), 90);
    EXPECT_FLOAT_EQ(Health(far), 100);
    EXPECT_FLOAT_EQ(Health(ally), 100);
    EXPECT_FLOAT_EQ(shake.startingIntensity, 3);
    EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.2f);
    // 32 + 55 = 87 frames is under a second after a landing near frame 31; ten more make 97, past
    // 31 + 60 = 91.
    Frames(55);
    EXPECT_TRUE(ref);
    Frames(10);
    EXPECT_FALSE(ref);
}

/*
 * Checks a bomb strike from its first drop to its removal, and how the spawn manager places one.
 * Strike() makes bombs that hang where they appear and report to a shared list, which suits timing
 * and position checks. LiveStrike() builds on it with a trigger volume and falling bombs, for
 * checks of damage, explosions and clean-up. Cases that loop load a new scene first, so nothing
 * from the previous case is counted.
 */
#include "game/battlefield/BombBehaviour.h"
#include "BattlefieldFixture.h"
#include "game/battlefield/BombControl.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Clock.h"
#include <vector>

using platform::Vector3;

namespace {
// One bomb's appearance: clock time in seconds and world position.
struct Drop {
    float time;
    Vector3 at;
};
// Notes when and where each bomb appears.
class DropProbe : public platform::Behaviour {
public:
    explicit DropProbe(std::vector<Drop>& d) : drops(&d) {}
    // Awake runs as the bomb is created, so the record holds the drop itself and not a later
    // frame.
    void Awake() override {
        drops->push_back({static_cast<float>(platform::Clock::Current().time()), transform().position()});
    }
    // Points into the fixture's list, which is destroyed before the base fixture unloads the
    // scene; the probe must therefore not touch it outside Awake.
    std::vector<Drop>* drops;
};
} // namespace

class BombBehaviourTest : public BattlefieldTest {
protected:
    // A strike whose bombs hang in the air (no body), so only its drops are seen.
    BombBehaviour& Strike(Vector3 at, int count, bool artillery, bool center) {
        platform::SceneObject& o = scene().CreateObject("strike");
        o.transform().SetPosition(at);
        auto& b = o.AddComponent<BombBehaviour>();
        b.spawnCount = count;
        b.artilleryStrike = artillery;
        b.centerSpawn = center;
        // Uncentred bombs scatter over this area around the strike, up to 2 away in x and 3 in z.
        b.squareSize = {4, 6};
        // The builder runs later, once for each bomb, hence the capture of the fixture and not of
        // a local.
        b.BombTemplate = platform::Template("bomb", [this](platform::SceneObject& root) {
            root.AddComponent<DropProbe>(drops);
            root.AddComponent<BombControl>();
        });
        return b;
    }
    // A strike with a trigger volume over the area, and bombs that fall into it.
    BombBehaviour& LiveStrike(Vector3 at, int count, bool side, bool artillery) {
        // Centred, so bombs drop into the volume. The probe template set by Strike() is replaced
        // below, so drops stays empty for live strikes.
        BombBehaviour& b = Strike(at, count, artillery, true);
        b.side = side;
        b.bombIndex = 0;
        b.PlayerLayer = GameLayers::MaskOfSide(true);
        b.EnemyLayer = GameLayers::MaskOfSide(false);
        b.sceneObject().AddComponent<platform::Rigidbody>().SetIsKinematic(true);
        auto& volume = b.sceneObject().AddComponent<platform::BoxCollider>();
        volume.SetSize({4, 4, 6});
        volume.SetIsTrigger(true);
        // Created before any bomb so that it is child 0, where the clean-up test looks for it.
        scene().CreateObject("marker", &b.transform());
        b.BombExplosionTemplate = platform::Template("explosion", [](platform::SceneObject&) {});
        // These bombs need a collider and a non-kinematic body to fall and touch the volume.
        b.BombTemplate = platform::Template("bomb", [](platform::SceneObject& root) {
            root.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
            root.AddComponent<platform::Rigidbody>().SetMass(0.5f);
            root.AddComponent<BombControl>();
        });
        return b;
    }
    std::vector<Drop> drops;
};

TEST_F(BombBehaviourTest, SeriesFallsAtShrinkingIntervalsFromHeight51) {
    struct Case {
        const char* name;
        int count;
        bool artillery;
        std::vector<float> times;
    };
    const float frame = 1.0f / 60;
    // Times count from the strike's first frame. In artillery mode a wait is served both before
    // and after its bomb: 2 s, drop, then 2 + 1.5 s, drop at 5.5, then 1.5 + 1 s, drop at 8, which
    // still fits the ten seconds run below.
    const Case cases[] = {
        {"normal: at once, then 2, 1.5, 1, 0.5 and the next frame",
         6,
         false,
         {0, 2, 3.5f, 4.5f, 5, 5 + frame}},
        {"artillery: a wait before each bomb", 3, true, {2, 2 + 2 + 1.5f, 2 + 2 + 1.5f + 1.5f + 1}},
        {"no bombs", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes().LoadSceneNow("test", nullptr);
        // Cleared after the load, since the list belongs to the fixture and outlives the scene.
        drops.clear();
        Frames(1);
        const float start = static_cast<float>(platform::Clock::Current().time());
        BombBehaviour& strike = Strike({2, 0, 20}, c.count, c.artillery, false);
        Frames(60 * 10);
        ASSERT_EQ(drops.size(), c.times.size());
        // Intervals between drops; each scaled wait may end a frame late while summed frame times round.
        for (size_t i = 0; i < drops.size(); ++i) {
            // The first bomb is measured from one frame after creation, when the strike first
            // runs. Later ones are measured from the previous drop, so lateness does not add up
            // over the series.
            float interval = drops[i].time - (i == 0 ? start + frame : drops[i - 1].time);
            float expected = c.times[i] - (i == 0 ? 0 : c.times[i - 1]);
            EXPECT_GE(interval, expected - 0.25f * frame) << "bomb " << i;
            // Artillery bombs after the first have two waits behind them, each of which may end a
            // frame late: 2.25 frames of slack against 1.25.
            const float waits = c.artillery && i > 0 ? 2.0f : 1.0f;
            EXPECT_LE(interval, expected + (waits + 0.25f) * frame) << "bomb " << i;
            EXPECT_FLOAT_EQ(drops[i].at.y, 51);
            EXPECT_LE(std::abs(drops[i].at.x - 2), 2.0f);
            EXPECT_LE(std::abs(drops[i].at.z - 20), 3.0f);
        }
        if (c.count == 6) {
            EXPECT_NEAR(drops[5].time - drops[4].time, frame, 1e-4); // the zero wait: the next frame
        }
        EXPECT_EQ(strike.SpawnedCount, c.count);
    }
}

TEST_F(BombBehaviourTest, CentredBombsFallStraightOntoTheStrike) {
    Strike({-3, 0, 12}, 2, false, true);
    // 200 frames are 3.3 s, enough for the drops at 0 and 2 s.
    Frames(200);
    ASSERT_EQ(drops.size(), 2u);
    for (const Drop& d : drops) {
        EXPECT_FLOAT_EQ(d.at.x, -3);
        EXPECT_FLOAT_EQ(d.at.y, 51);
        EXPECT_FLOAT_EQ(d.at.z, 12);
    }
}

// Who the strike's trigger volume hits: the opposing side's soldiers, both sides in artillery mode,
// towers of both sides for 10 always; nothing outside the volume.
TEST_F(BombBehaviourTest, OnlyWhatTouchesTheVolumeIsHit) {
    struct Case {
        const char* name;
        bool side, artillery;
        bool enemyDies, allyDies;
    };
    const Case cases[] = {
        {"player's strike", true, false, true, false},
        {"enemy's strike", false, false, false, true},
        {"artillery", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes().LoadSceneNow("test", nullptr);
        // The volume spans x -2 to 2 and z 17 to 23. With a radius of 0.4, the soldier at z 26
        // reaches only 25.6 and the one at x 4 only 3.6, so both stay outside.
        SoldierBehaviour& enemyIn = Soldier({1, 0, 20}, false, 100, "enemy in");
        SoldierBehaviour& allyIn = Soldier({-1, 0, 21}, true, 100, "ally in");
        SoldierBehaviour& enemyOut = Soldier({0, 0, 26}, false, 100, "enemy out");
        SoldierBehaviour& allyOut = Soldier({4, 0, 20}, true, 100, "ally out");
        TowerBehaviour& ownTower = Tower({0, 0, 18}, true);
        TowerBehaviour& otherTower = Tower({0, 0, 22}, false);
        Frames(1);
        // Read after a frame has run, so that start-up changes to health are not taken for damage.
        int ownBefore = ownTower.currentHealth, otherBefore = otherTower.currentHealth;
        LiveStrike({0, 0, 20}, 1, c.side, c.artillery);
        Frames(5);
        EXPECT_EQ(enemyIn.isDead, c.enemyDies);
        EXPECT_EQ(allyIn.isDead, c.allyDies);
        EXPECT_FALSE(enemyOut.isDead);
        EXPECT_FALSE(allyOut.isDead);
        // Exactly 10 after five frames: touching the volume over several frames must not hurt a
        // tower again.
        EXPECT_EQ(ownBefore - ownTower.currentHealth, 10);
        EXPECT_EQ(otherBefore - otherTower.currentHealth, 10);
    }
}

TEST_F(BombBehaviourTest, LastBombEndsTheStrikeAndItsExplosionsOutliveIt) {
    CameraShake& shake = Shake();
    BombBehaviour& strike = LiveStrike({0, 0, 20}, 2, true, false);
    strike.artilleryStrike = false;
    // The plain reference dangles once the strike is removed; this handle turns false instead and
    // can still be asked.
    platform::Ref<BombBehaviour> ref(strike);
    platform::Ref<platform::SceneObject> marker(strike.transform().GetChild(0).sceneObject());
    // The first bomb lands before the second drops: the strike goes on.
    Frames(100);
    // 100 frames are 1.67 s, short of the second drop at 2 s.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(marker->activeSelf());
    // The marker and at least the first bomb's explosion.
    EXPECT_GE(strike.transform().childCount(), 2);
    EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.5f);
    // The second drops at 2 s and lands within a second: marker hidden, explosions freed, strike gone 1 s
    // later.
    int frames = 100;
    // The limit of 240 frames keeps a strike that never ends from hanging the test; the assertion
    // after the loop then fails.
    while (marker->activeSelf() && frames < 60 * 4) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(marker->activeSelf());
    // 40 frames are 0.67 s after the marker hides, within the last second; the 25 below bring it
    // to 1.08 s, just past the removal.
    Frames(40);
    ASSERT_TRUE(ref);
    EXPECT_EQ(strike.transform().childCount(), 1); // only the marker is left under it
    Frames(25);
    EXPECT_FALSE(ref);
    // Freed explosions have become scene roots, so one still under the strike would be missed here
    // and fail the count.
    int explosions = 0;
    for (platform::SceneObject* root : scene().roots())
        if (root->IsAlive() && root->name() == "explosion") ++explosions;
    EXPECT_EQ(explosions, 2);
}

TEST_F(BombBehaviourTest, StrikeWithoutBombsIsNeverRemoved) {
    BombBehaviour& strike = LiveStrike({0, 0, 20}, 0, true, false);
    platform::Ref<BombBehaviour> ref(strike);
    // Ten seconds is far beyond the life of a strike with bombs; with none, no last landing comes
    // to end it.
    Frames(60 * 10);
    EXPECT_TRUE(ref);
}

// The spawn manager's skill operation: the player's strike lands on the line of the foremost enemy and is
// the player's; the enemy side gets none.
TEST_F(BombBehaviourTest, SkillOperationPlacesThePlayersStrikeOnTheForemostEnemy) {
    platform::SceneObject& managerObject = scene().CreateObject("spawn manager");
    auto& manager = managerObject.AddComponent<SpawnManager>();
    platform::SceneObject& enemies = scene().CreateObject("enemies");
    manager.EnemySoldierParent = enemies;
    manager.PlayerSoldierParent = scene().CreateObject("players");
    // The foremost enemy, at 24, is neither first nor last in the list, so picking by child order
    // would fail.
    for (float z : {30.0f, 24.0f, 27.0f}) {
        SoldierBehaviour& s = Soldier({1, 0, z}, false);
        s.transform().SetParent(&enemies.transform());
    }
    Tower({0, 0, 40}, false);
    manager.SkillTemplates.push_back(
        platform::Template("skill", [](platform::SceneObject& root) { root.AddComponent<BombBehaviour>(); }));
    Frames(1);
    // The enemy's call comes first, while the scene has no strike, so finding none proves that it
    // made none.
    manager.SpawnSkill(0, false);
    EXPECT_EQ(scene().FindObjectOfType<BombBehaviour>(), nullptr);
    manager.SpawnSkill(0, true);
    BombBehaviour* strike = scene().FindObjectOfType<BombBehaviour>();
    ASSERT_NE(strike, nullptr);
    EXPECT_TRUE(strike->side);
    EXPECT_FLOAT_EQ(strike->transform().position().z, 24);
    // The strike takes only its z from the enemy: the soldiers stand at x 1, the strike at 0.
    EXPECT_FLOAT_EQ(strike->transform().position().x, 0);
}

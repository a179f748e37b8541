#include "../LevelFixture.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierType.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <vector>

namespace {

class SoldierRules : public LevelTest {
protected:
    void SetUp() override { OpenLevel(1); }
};

// The frames on which a soldier's health fell, while both sides fight for `seconds`.
std::vector<int64_t> HitFrames(SoldierRules& t, SoldierBehaviour& target, float seconds) {
    std::vector<int64_t> frames;
    float last = target.soldier_Combat->healthValue;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        t.engine.Frame();
        float now = target.soldier_Combat->healthValue;
        if (now < last) frames.push_back(t.engine.frame() - 1);
        last = now;
    }
    return frames;
}

TEST_F(SoldierRules, RiflemenShootOnTheBeatOfTheirAttackDelay) {
    SoldierBehaviour& blue = Soldier(0, true, 0, 20);
    SoldierBehaviour& red = Soldier(0, false, 0, 25);
    int64_t created = engine.frame();
    // Raise the target's health so it lives through several shots.
    red.soldier_Combat->healthValue = red.soldier_Combat->maxHealth = 1000;
    std::vector<int64_t> hits = HitFrames(*this, red, 8);
    ASSERT_GE(hits.size(), 4u);
    // No shot before target acquisition has had its 0.5 s, and the 0.1 s hand-over and 0.2 s aim.
    EXPECT_GE(hits[0] - created, 48);
    // Between shots: the aim (0.2 s), the attack animation up to its event (0.25 s) and the kind's delay.
    float delay = blue.soldier_Combat->attackDelays[0];
    double expected = (delay + 0.45) * 60.0;
    for (size_t i = 1; i < hits.size(); ++i) {
        double gap = static_cast<double>(hits[i] - hits[i - 1]);
        EXPECT_NEAR(gap, expected, 3.0) << "between shots " << i - 1 << " and " << i;
    }
    // Each shot takes the attacker's value.
    EXPECT_FLOAT_EQ(1000 - red.soldier_Combat->healthValue,
                    static_cast<float>(hits.size()) * blue.soldier_Combat->attackValue);
}

TEST_F(SoldierRules, AnEngagementLastsWhileSomethingIsInRangeAndEndsWhenTheBoxEmpties) {
    SoldierBehaviour& blue = Soldier(0, true, 0, 30);
    SoldierBehaviour& red = Soldier(0, false, 2, 35);
    for (SoldierBehaviour* s : {&blue, &red})
        s->soldier_Combat->healthValue = s->soldier_Combat->maxHealth = 1000;
    Seconds(2);
    ASSERT_TRUE(blue.isAttacking);
    ASSERT_TRUE(blue.soldier_AttackControl->onAttack);
    EXPECT_FALSE(blue.soldier_Movement->move);
    Seconds(3);
    EXPECT_TRUE(blue.isAttacking) << "the enemy is still in range";
    // The enemy steps out of the box (beyond its half length of 6 ahead): the engagement ends next frame
    // and the march goes on.
    red.soldier_Movement->StopMovement();
    red.transform().SetPosition({2, 0, blue.transform().position().z + 7.5f});
    Frames(2);
    EXPECT_FALSE(blue.soldier_AttackControl->onAttack);
    EXPECT_FALSE(blue.isAttacking);
    EXPECT_TRUE(blue.soldier_Movement->move);
}

TEST_F(SoldierRules, TrenchCoverDividesHitsByOneAndAHalf) {
    struct Case {
        bool inTrench;
        float hit, expectedLoss;
    } cases[] = {{false, 9, 9}, {true, 9, 6}, {true, 4.5f, 3}};
    for (const Case& c : cases) {
        SoldierBehaviour& s = Soldier(1, true, 2, 10);
        s.SetTrench(c.inTrench);
        float before = s.soldier_Combat->healthValue;
        s.Defence(100, c.hit); // the tower damage (first argument) plays no part against a soldier
        EXPECT_FLOAT_EQ(before - s.soldier_Combat->healthValue, c.expectedLoss) << "in trench " << c.inTrench;
        EXPECT_EQ(s.soldier_HeadParticle->IsShown("TrenchShield"), c.inTrench);
    }
}

TEST_F(SoldierRules, BombEffects) {
    // 0 and 1 kill without health loss.
    for (int bomb : {0, 1}) {
        SoldierBehaviour& s = Soldier(0, false, 0, 30);
        float health = s.soldier_Combat->healthValue;
        s.BombEffect(bomb, 5);
        EXPECT_TRUE(s.isDead) << bomb;
        EXPECT_FLOAT_EQ(s.soldier_Combat->healthValue, health) << bomb;
    }
    // 2 poisons: slower, damaged, poisoned look and head effect.
    SoldierBehaviour& poisoned = Soldier(1, false, 1, 30);
    float full = poisoned.soldier_Combat->healthValue;
    poisoned.BombEffect(2, 5);
    EXPECT_FLOAT_EQ(poisoned.soldier_Movement->speed, 0.75f);
    EXPECT_FLOAT_EQ(poisoned.soldier_Combat->healthValue, full - 5);
    EXPECT_TRUE(poisoned.soldier_HeadParticle->IsShown("Poison"));
    EXPECT_EQ(poisoned.soldier_Type->currentMat, poisoned.soldier_Type->soldierPoisonMats[1]);
    // 3 stuns for 2 s: target acquisition pauses, then resumes.
    SoldierBehaviour& stunned = Soldier(1, false, -1, 30);
    stunned.BombEffect(3, 2);
    EXPECT_TRUE(stunned.soldier_AttackControl->stunned);
    EXPECT_TRUE(stunned.soldier_HeadParticle->IsShown("Stun"));
    Seconds(1.9f);
    EXPECT_TRUE(stunned.soldier_AttackControl->stunned);
    Seconds(0.2f);
    EXPECT_FALSE(stunned.soldier_AttackControl->stunned);
    // 4 breaks the shield: defence 0, skin and helmet gone.
    SoldierBehaviour& broken = Soldier(2, false, 2, 30);
    float brokenHealth = broken.soldier_Combat->healthValue;
    broken.BombEffect(4, 3);
    EXPECT_FLOAT_EQ(broken.soldier_Combat->defenceValue, 0);
    EXPECT_FLOAT_EQ(broken.soldier_Combat->healthValue, brokenHealth - 3);
    for (auto& skin : broken.soldier_Type->SoldierSkins)
        EXPECT_FALSE(skin->activeSelf());
    // Other indices do nothing; a tower's guard ignores every bomb.
    SoldierBehaviour& other = Soldier(0, false, 3, 30);
    other.BombEffect(5, 50);
    EXPECT_FALSE(other.isDead);
    SoldierBehaviour& guard = *tower(false).towerSoldier;
    for (int bomb = 0; bomb <= 4; ++bomb)
        guard.BombEffect(bomb, 50);
    EXPECT_FALSE(guard.isDead);
    EXPECT_FALSE(guard.soldier_AttackControl->stunned);
}

TEST_F(SoldierRules, RocketLauncherKeepsFiveTargetsAndFiresOneRocketAtEach) {
    SoldierBehaviour& launcher = Soldier(9, true, 0, 18);
    std::vector<SoldierBehaviour*> enemies;
    for (int i = 0; i < 7; ++i) {
        SoldierBehaviour& e = Soldier(0, false, -4.5f + 1.5f * static_cast<float>(i), 24);
        e.soldier_Combat->healthValue = e.soldier_Combat->maxHealth = 1000;
        e.soldier_Movement->StopMovement();
        e.soldier_AttackControl->SetEnabled(false); // they only stand in range
        enemies.push_back(&e);
    }
    int64_t firstVolley = -1;
    size_t rockets = 0;
    for (int i = 0; i < 120 && firstVolley < 0; ++i) {
        Frames(1);
        rockets = scene().FindObjectsOfType<RocketAmmo>().size();
        if (rockets > 0) firstVolley = engine.frame();
    }
    ASSERT_GE(firstVolley, 0) << "no volley within two seconds";
    EXPECT_EQ(launcher.enemy_Behaviours.size(), 5u);
    EXPECT_TRUE(launcher.isAttacking);
    EXPECT_EQ(rockets, 5u);
    for (RocketAmmo* r : scene().FindObjectsOfType<RocketAmmo>()) {
        ASSERT_TRUE(r->enemy);
        EXPECT_FLOAT_EQ(r->attackV, launcher.attackValue);
    }
    // A sixth and seventh enemy keep it attacking but never join the list.
    Seconds(1);
    EXPECT_EQ(launcher.enemy_Behaviours.size(), 5u);
}

TEST_F(SoldierRules, PowerFollowsCreationLevelUpAndDeath) {
    SpawnManager& sm = spawner();
    ASSERT_EQ(sm.playerPower, 0);
    ASSERT_EQ(sm.enemyPower, 0);
    SoldierBehaviour& rifleman = Soldier(0, true, 0, 10);
    EXPECT_EQ(sm.playerPower, 2);
    // The enemy's 3 becomes a tank, worth 16; its 2 stays a commander, worth 6.
    SoldierBehaviour& tank = Soldier(3, false, 0, 35);
    EXPECT_EQ(tank.soldierIndex, 7);
    EXPECT_TRUE(tank.Mechanized);
    EXPECT_EQ(sm.enemyPower, 16);
    Soldier(2, false, 1, 35);
    EXPECT_EQ(sm.enemyPower, 22);
    // A player's 3 stays a foot soldier and counts 8.
    SoldierBehaviour& foot = Soldier(3, true, 2, 10);
    EXPECT_EQ(foot.soldierIndex, 3);
    EXPECT_EQ(sm.playerPower, 10);
    // A level-up adds 2 whatever the new kind; from 2 it becomes a tank.
    rifleman.LevelUpSoldier(1);
    rifleman.LevelUpSoldier(1);
    EXPECT_EQ(rifleman.soldierIndex, 2);
    rifleman.LevelUpSoldier(1);
    EXPECT_EQ(rifleman.soldierIndex, 7);
    EXPECT_TRUE(rifleman.Mechanized);
    EXPECT_EQ(sm.playerPower, 16);
    // Death takes the current kind's worth off, once: 16 for the former rifleman, whose climb added 2 + 6.
    rifleman.Dead();
    rifleman.Dead();
    EXPECT_EQ(sm.playerPower, 0);
    tank.Dead();
    EXPECT_EQ(sm.enemyPower, 6);
    // A tower's guard changes no power when it dies, and pays the kill reward on either tower.
    int64_t coins = SaveLoadManager::GetCurrency("Coins");
    tower(true).towerSoldier->Dead();
    EXPECT_EQ(sm.playerPower, 0);
    EXPECT_EQ(sm.enemyPower, 6);
    // The reward's coins credit as they land on the counter, within a few seconds.
    for (int i = 0; i < 300 && SaveLoadManager::GetCurrency("Coins") <= coins; ++i)
        engine.Frame();
    EXPECT_GT(SaveLoadManager::GetCurrency("Coins"), coins);
}

TEST_F(SoldierRules, ASoldierDivesIntoATrenchTakesCoverAndClimbsOutWhenNotFighting) {
    // Level 1's trench lies at z 20; nobody else is on the field.
    SoldierBehaviour& s = Soldier(0, true, 1, 16);
    float lowest = 1, coverFrom = -1, coverTo = -1;
    for (int i = 0; i < 12 * 60; ++i) {
        Frames(1);
        float t = static_cast<float>(i) / 60.0f;
        lowest = std::min(lowest, s.transform().position().y);
        if (s.soldier_Combat->inTrench && coverFrom < 0) coverFrom = t;
        if (!s.soldier_Combat->inTrench && coverFrom >= 0 && coverTo < 0) coverTo = t;
    }
    EXPECT_NEAR(lowest, -1, 0.01f) << "it dives one unit down";
    ASSERT_GE(coverFrom, 0) << "it never took cover";
    ASSERT_GE(coverTo, 0) << "it never left the trench";
    // Settled, it stays a second, then the climb animation raises the jump.
    EXPECT_GT(coverTo - coverFrom, 1.0f);
    EXPECT_LT(coverTo - coverFrom, 2.5f);
    EXPECT_FLOAT_EQ(s.transform().position().y, 0);
    EXPECT_GT(s.transform().position().z, 26) << "it marches on beyond the trench";
    EXPECT_TRUE(s.soldier_Movement->move);
}

TEST_F(SoldierRules, VehiclesPassTrenches) {
    SoldierBehaviour& tank = Soldier(7, true, 1, 17);
    Seconds(5);
    EXPECT_FLOAT_EQ(tank.transform().position().y, 0);
    EXPECT_FALSE(tank.soldier_Combat->inTrench);
    EXPECT_GT(tank.transform().position().z, 21);
}

TEST_F(SoldierRules, ADeadCarrierDropsTwoPiecesAndItsTwoPassengers) {
    SoldierBehaviour& apc = Soldier(4, false, 0, 35); // the enemy's 4 is a carrier
    ASSERT_EQ(apc.soldierIndex, 8);
    platform::Transform& body = apc.transform().GetChild(1).GetChild(1);
    std::vector<SoldierRagdoll*> passengers;
    for (SoldierRagdoll* r : apc.sceneObject().GetComponentsInChildren<SoldierRagdoll>())
        if (r != apc.soldier_Ragdoll.Get()) passengers.push_back(r);
    ASSERT_EQ(passengers.size(), 2u);
    apc.Dead();
    for (int piece : {2, 3}) {
        auto* rb = body.GetChild(piece).sceneObject().GetComponent<platform::Rigidbody>();
        ASSERT_NE(rb, nullptr) << "piece " << piece;
        EXPECT_FALSE(rb->isKinematic());
    }
    for (SoldierRagdoll* p : passengers)
        for (auto& part : p->ragdollgo) {
            auto* rb = part->GetComponent<platform::Rigidbody>();
            EXPECT_TRUE(rb->enabled() && !rb->isKinematic() && rb->useGravity()) << part->name();
        }
    // After two seconds the pieces sink through the ground: their colliders turn into triggers.
    Seconds(2.1f);
    for (int piece : {2, 3})
        EXPECT_TRUE(body.GetChild(piece).sceneObject().GetComponent<platform::BoxCollider>()->isTrigger());
}

TEST_F(SoldierRules, DeadSoldiersFallAndVanish) {
    SoldierBehaviour& foot = Soldier(0, true, 0, 10);
    SoldierBehaviour& tank = Soldier(3, false, 0, 35);
    platform::Ref<SoldierBehaviour> a(foot), b(tank);
    foot.Dead();
    tank.Dead();
    EXPECT_FALSE(foot.soldier_Movement->enabled());
    EXPECT_FALSE(foot.soldier_AttackControl->enabled());
    Seconds(1.9f);
    EXPECT_TRUE(a);
    Seconds(0.2f);
    EXPECT_FALSE(a) << "a foot soldier is removed 2 s after death";
    EXPECT_TRUE(b);
    Seconds(2);
    EXPECT_FALSE(b) << "a vehicle is removed 4 s after death";
}

} // namespace

namespace {

// A mass death: past the limit of ragdolls in flight the dead lie down without bodies; once those in flight
// are gone, the next death falls as a ragdoll again.
TEST_F(SoldierRules, RagdollsInFlightAreCappedAndTheCapFreesAsTheyGo) {
    const int count = SoldierRagdoll::kMostInFlight + 3;
    std::vector<platform::Ref<SoldierBehaviour>> dead;
    for (int i = 0; i < count; ++i)
        dead.emplace_back(Soldier(0, true, -4.0f + 0.5f * static_cast<float>(i % 16), 10 + 0.5f * (i / 16)));
    Frames(1);
    for (auto& s : dead)
        s->Dead();
    auto bodiesOn = [](SoldierBehaviour& s) {
        int n = 0;
        for (auto& part : s.soldier_Ragdoll->ragdollgo)
            if (part->GetComponent<platform::Rigidbody>()->enabled()) ++n;
        return n;
    };
    for (int i = 0; i < count; ++i) {
        SoldierBehaviour& s = *dead[static_cast<size_t>(i)];
        bool flies = i < SoldierRagdoll::kMostInFlight;
        EXPECT_EQ(s.soldier_Ragdoll->inFlight(), flies) << i;
        EXPECT_EQ(bodiesOn(s), flies ? static_cast<int>(s.soldier_Ragdoll->ragdollgo.size()) : 0) << i;
    }
    // One that lies down is turned flat: its head no higher than its chest's width above the ground.
    SoldierBehaviour& flat = *dead.back();
    EXPECT_LT(flat.soldier_Ragdoll->ragdollgo.back()->transform().position().y, 0.8f);
    Seconds(2.1f);
    for (auto& s : dead)
        EXPECT_FALSE(s);
    SoldierBehaviour& next = Soldier(0, false, 0, 30);
    Frames(1);
    next.Dead();
    EXPECT_TRUE(next.soldier_Ragdoll->inFlight());
    EXPECT_GT(bodiesOn(next), 0);
}

} // namespace

/*
 * Runs real levels frame by frame and checks how soldiers dive into trenches, wait there and
 * leave, and how orders and a chosen target move them. Some tests let soldiers walk in by
 * themselves, while others put them straight on a trench's list and call an order or tap its
 * button. Results are read from the soldier's direction, its in_Trenches and AddedBuff flags and
 * the trench's list. Waits assume 60 frames per second, so a loop of 8 * 60 frames lasts eight
 * seconds. The AIControl tests at the end cover the opponent's strength cap and its timers.
 */
#include "../ArmyFixture.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/AIControl.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include <algorithm>
#include <set>

namespace {

using platform::Vector3;

class Trenches : public ArmyTest {
protected:
    // Puts a new soldier on the trench's list by hand, so an order can be tested without waiting
    // for a dive. The soldier may stand anywhere; callers place it well away from the trench.
    SoldierMovement& Listed(TrenchesControl& t, bool side, float x, float z) {
        SoldierMovement& m = *Soldier(0, side, x, z).soldier_Movement;
        t.AddSoldier(&m);
        return m;
    }
    // Both halves matter: a soldier that never dived is also outside the trench, and only the
    // animator's flag shows that it was told to climb.
    static bool Climbing(const SoldierMovement& m) {
        return !m.in_Trenches && m.animController->anim->GetBool("Climb");
    }
};

TEST_F(Trenches, ListTheirSoldiersAndFollowTheSideThatDivedInLast) {
    OpenLevel(1);
    TrenchesControl& t = trench(0);
    // Starts 1.1 short of the trench at z 20, so 0.3 s of marching is enough to reach it.
    SoldierBehaviour& blue = Soldier(0, true, -3, 18.9f);
    Seconds(0.3f);
    ASSERT_EQ(t.GetSoldierCount(), 1);
    EXPECT_EQ(t.soldiers[0].Get(), blue.soldier_Movement.Get());
    EXPECT_TRUE(t.trenchesOwnerPlayer);
    EXPECT_EQ(blue.soldier_Movement->currentTrenches.Get(), &t);

    // Red comes from the far side, 0.9 beyond the trench's middle. With one soldier of each side
    // listed there is no majority, so the change of owner can only come from the latest entry.
    SoldierBehaviour& red = Soldier(0, false, 3, 20.9f);
    Seconds(0.3f);
    EXPECT_EQ(t.GetSoldierCount(), 2);
    EXPECT_FALSE(t.trenchesOwnerPlayer);
    // Vehicles pass through without diving in.
    SoldierBehaviour& tank = Soldier(7, true, 0, 18.9f);
    Seconds(0.5f);
    EXPECT_EQ(t.GetSoldierCount(), 2);
    EXPECT_FALSE(tank.soldier_Movement->in_Trenches);
    // A soldier that dies in the trench leaves its list.
    red.Dead();
    // Checked with no frame in between: the death itself must take the soldier off the list.
    EXPECT_EQ(t.GetSoldierCount(), 1);
}

TEST_F(Trenches, ASoldierClimbsOutOneSecondAfterSettlingUnlessItFights) {
    OpenLevel(1);
    for (bool fighting : {false, true}) {
        // The two runs share one level, so different x values keep the second soldier clear of the
        // first.
        SoldierBehaviour& s = Soldier(0, true, fighting ? 4 : -4, 18.9f);
        SoldierMovement& m = *s.soldier_Movement;
        // Frame numbers of the two events; -1 means the event has not been seen yet.
        int64_t settled = -1, out = -1;
        for (int i = 0; i < 8 * 60 && out < 0; ++i) {
            // Set again before each frame, so the soldier still counts as fighting if the game
            // cleared the flag during the last one.
            if (fighting) m.onAttack = true;
            engine.Frame();
            // The first frame with the cover buff counts as the moment the soldier settled; the
            // wait is measured from there and not from the dive.
            if (settled < 0 && m.AddedBuff) settled = engine.frame();
            if (settled >= 0 && !m.in_Trenches) out = engine.frame();
        }
        ASSERT_GE(settled, 0) << "fighting " << fighting;
        if (!fighting) {
            ASSERT_GE(out, 0);
            // 60 frames are one second; the margin of 2 allows for the order in which things
            // update within a frame.
            EXPECT_NEAR(static_cast<double>(out - settled), 60, 2);
            // Cover goes when the jump lands, and the march goes on beyond the trench.
            Seconds(2);
            EXPECT_FALSE(m.AddedBuff);
            EXPECT_TRUE(m.move);
            EXPECT_GT(s.transform().position().z, 22);
        } else {
            EXPECT_LT(out, 0) << "a fighting soldier stays in its trench";
            EXPECT_TRUE(m.AddedBuff);
            // Once the fight ends the soldier leaves within 0.3 s, so the one-second wait ran out
            // during the fight and does not start again.
            m.onAttack = false;
            Seconds(0.3f);
            EXPECT_FALSE(m.in_Trenches);
        }
    }
}

TEST_F(Trenches, ASoldierThatDivesInAgainDuringItsClimbClimbsOutWhenReleased) {
    OpenLevel(1);
    TrenchesControl& t = trench(0);
    SoldierBehaviour& s = Soldier(0, true, -3, 18.9f);
    SoldierMovement& m = *s.soldier_Movement;
    bool settled = false, jumping = false;
    // Stops in the middle of the climb. Being outside and above -0.95 is also true before the
    // dive, so settled must have been seen first; it is latched to stay true whatever the buff
    // does later.
    for (int i = 0; i < 6 * 60 && !jumping; ++i) {
        engine.Frame();
        settled = settled || m.AddedBuff;
        jumping = settled && !m.in_Trenches && s.transform().position().y > -0.95f;
    }
    ASSERT_TRUE(jumping);
    // On its way out it meets the trench's trigger again (a soldier sent back over the pit does), and the
    // next order releases it: it must climb out, not wait at the bottom for a climb that already played.
    m.OnTriggerEnter(*t.GetComponent<platform::BoxCollider>());
    // The trigger must take the soldier back in even during its climb, otherwise the order below
    // would have nobody to release.
    ASSERT_TRUE(m.in_Trenches);
    t.UpButtonEvent();
    Seconds(4);
    EXPECT_FALSE(m.in_Trenches);
    EXPECT_TRUE(m.move);
    // Back at ground height and more than 3 beyond the trench's middle, so it really left the pit
    // and did not just change its flags.
    EXPECT_NEAR(s.transform().position().y, 0, 0.01);
    EXPECT_GT(s.transform().position().z, t.transform().position().z + 3);
}

TEST_F(Trenches, ASoldierSentBackGoesOnAfterItsRestInTheTrenchBehind) {
    OpenLevel(2); // trenches at z 20 and 32
    struct Case {
        bool pass; // the trench behind lets soldiers through
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        trench(0).pass = c.pass;
        // Between the trenches: 5 beyond the one at 20 and 7 short of the one at 32, so walking
        // back leads into trench 0.
        SoldierBehaviour& s = Soldier(0, true, c.pass ? 3 : -3, 25);
        SoldierMovement& m = *s.soldier_Movement;
        m.SetDirection(-1); // as trench 1's back order leaves it
        bool dived = false;
        for (int i = 0; i < 8 * 60; ++i) {
            engine.Frame();
            // Latched, because by the end of the eight seconds the soldier has left the trench
            // again.
            dived = dived || m.in_Trenches;
        }
        EXPECT_TRUE(dived) << "pass " << c.pass;
        // The same result is expected for both values of pass: the rest in the trench turns the
        // soldier round whether or not the trench lets others through.
        EXPECT_EQ(m.direction, 1) << "pass " << c.pass;
        EXPECT_GT(s.transform().position().z, trench(0).transform().position().z) << "pass " << c.pass;
        // Clears the soldier and the list, so the second case starts with an empty trench.
        s.Dead();
        trench(0).RemoveSoldiers();
    }
}

TEST_F(Trenches, ASoldierSentBackWithNoTrenchBehindTurnsAtItsBase) {
    OpenLevel(1); // one trench, at z 20
    const float baseZ = spawner().Bases[0]->transform().position().z;
    // Starts 8 in front of the only trench and walks away from it, so just the base can turn it.
    SoldierBehaviour& s = Soldier(0, true, -3, 12);
    SoldierMovement& m = *s.soldier_Movement;
    m.SetDirection(-1); // as the front trench's back order leaves it
    float lowest = s.transform().position().z;
    for (int i = 0; i < 8 * 60; ++i) {
        engine.Frame();
        // Keeps the furthest point of the retreat. The checks below need it to stay within 1 of
        // the base's line and the soldier to end more than 1 ahead of it.
        lowest = std::min(lowest, s.transform().position().z);
    }
    EXPECT_EQ(m.direction, 1);
    EXPECT_GT(lowest, baseZ - 1);
    EXPECT_GT(s.transform().position().z, lowest + 1) << "it marches towards the enemy again";
}

TEST_F(Trenches, OrdersSendEveryListedSoldierAndEmptyTheList) {
    OpenLevel(1);
    enum class Order { Up, Down, PassOn, PassOff };
    struct Case {
        Order order;
        int direction; // given to every listed soldier; 0: nobody is released
        int button;    // the button whose "Pressed" fires, -1 none
    } cases[] = {{Order::Up, 1, 0}, {Order::Down, -1, 1}, {Order::PassOn, 1, 0}, {Order::PassOff, 0, -1}};
    for (const Case& c : cases) {
        TrenchesControl& t = trench(0);
        // The pass button toggles, so each case starts from the opposite state: PassOn from false,
        // PassOff from true.
        t.pass = c.order == Order::PassOff;
        SoldierMovement& blue = Listed(t, true, -4, 6);
        SoldierMovement& red = Listed(t, false, 4, 36);
        blue.direction = 7, red.direction = 7; // neither 1 nor -1, so a change shows
        // Drops triggers left by the case before; otherwise button 0, fired by Up, could still
        // look pressed in the Down case.
        for (auto& a : t.ButtonAnimators)
            a->ResetTrigger("Pressed");
        switch (c.order) {
        case Order::Up:
            t.UpButtonEvent();
            break;
        case Order::Down:
            t.DownButtonEvent();
            break;
        case Order::PassOn:
        case Order::PassOff:
            t.PassButtonEvent();
            EXPECT_EQ(t.pass, c.order == Order::PassOn);
            EXPECT_EQ(t.ButtonAnimators[2]->GetBool("Toggle"), t.pass);
            // The button's first child carries the material that shows the state: ButtonMats[1]
            // when pass is on, ButtonMats[0] when off.
            EXPECT_EQ(t.ButtonAnimators[2]
                          ->transform()
                          .GetChild(0)
                          .sceneObject()
                          .GetComponent<platform::Renderer>()
                          ->sharedMaterial(),
                      t.ButtonMats[t.pass ? 1 : 0]);
            break;
        }
        int i = static_cast<int>(c.order);
        // Switching pass off only stops later passing; the soldiers already listed stay and keep
        // their direction.
        if (c.direction == 0) {
            EXPECT_EQ(t.GetSoldierCount(), 2) << i;
            EXPECT_EQ(blue.direction, 7) << i;
        } else {
            EXPECT_EQ(t.GetSoldierCount(), 0) << i;
            EXPECT_EQ(blue.direction, c.direction) << i;
            EXPECT_EQ(red.direction, c.direction) << "either side is sent, case " << i;
            EXPECT_TRUE(Climbing(blue) && Climbing(red)) << i;
        }
        // Covers the up and down buttons only. Switching pass on also presses button 0, as it
        // sends soldiers onward; -1 matches neither, so both must be unset.
        for (int b = 0; b < 2; ++b)
            EXPECT_EQ(t.ButtonAnimators[b]->IsTriggerSet("Pressed"), b == c.button) << i << " button " << b;
        // PassOff releases nobody, so its two soldiers have to be taken off by hand.
        t.RemoveSoldiers();
        t.pass = false;
    }
}

TEST_F(Trenches, TheTargetIsTheNearestTrenchOrTheTowerEarlierTrenchesWinningTies) {
    OpenLevel(4); // trenches at z 22, 30 and 40; the enemy tower at 54
    TrenchManager& tm = trenchManager();
    ASSERT_EQ(tm.Trenches.size(), 3u);
    platform::SceneObject* enemyTower = &tower(false).sceneObject();
    ASSERT_EQ(tm.currentTower.Get(), enemyTower);
    platform::Transform& tt = enemyTower->transform();
    // The flag is found as the tower's last child, so this depends on the order of the tower's
    // children.
    platform::SceneObject* towerFlag = &tt.GetChild(tt.childCount() - 1).sceneObject();
    // Ties are included: 26 is 4 from both 22 and 30 and gives trench 0, 35 is 5 from both 30 and
    // 40 and gives trench 1, and 47 is 7 from both trench 2 and the tower and gives the trench. 53
    // is 1 from the tower and 13 from trench 2.
    struct Case {
        float z;
        int target; // trench index, or -1 for the tower
    } cases[] = {{29, 1}, {26, 0}, {35, 1}, {47, 2}, {53, -1}, {5, 0}};
    for (const Case& c : cases) {
        tm.ChooseTrench({0, 0, c.z});
        platform::SceneObject* expected = c.target < 0 ? enemyTower : &trench(c.target).sceneObject();
        // Each trench must learn the same target, while just the chosen one shows its flag and is
        // active.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(trench(i).targetArea.Get(), expected) << "z " << c.z << " trench " << i;
            EXPECT_EQ(trench(i).Flag->activeSelf(), i == c.target) << "z " << c.z << " trench " << i;
            EXPECT_EQ(trench(i).activateTrench, i == c.target);
        }
        EXPECT_EQ(towerFlag->activeSelf(), c.target < 0) << "z " << c.z;
        EXPECT_EQ(tower(false).activeFlag, c.target < 0) << "z " << c.z;
    }
}

TEST_F(Trenches, PlayerHeldTrenchesSendTheirSoldiersTowardsTheTargetEveryTenthOfASecond) {
    OpenLevel(4);
    TrenchManager& tm = trenchManager();
    // The player holds trenches 0, 1 and 2; their soldiers wait there.
    SoldierMovement* waiting[3];
    for (int i = 0; i < 3; ++i) {
        trench(i).SetTrenchesOwned(true);
        waiting[i] = &Listed(trench(i), true, -5 + 5 * static_cast<float>(i), 5);
        waiting[i]->direction = 7;
    }
    tm.SetTargetTrenchPlayer(&trench(1));
    // Slightly more than one step of 0.1 s, so a single round of orders must be enough.
    Seconds(0.12f);
    EXPECT_EQ(waiting[0]->direction, 1) << "behind the target: onward";
    EXPECT_EQ(waiting[2]->direction, -1) << "beyond the target: back";
    EXPECT_EQ(waiting[1]->direction, 7) << "the target trench keeps its soldiers";
    EXPECT_EQ(trench(1).GetSoldierCount(), 1);

    // A trench the enemy entered last gives no orders, even to the player's soldiers still listed.
    SoldierMovement& stuck = Listed(trench(0), true, -5, 5);
    stuck.direction = 7;
    trench(0).SetTrenchesOwned(false);
    // Long enough for several steps, so an order given by mistake would show.
    Seconds(0.5f);
    EXPECT_EQ(stuck.direction, 7);
    EXPECT_EQ(trench(0).GetSoldierCount(), 1);
    // When a player's soldier dives in again, steering resumes at the next step.
    trench(0).SetTrenchesOwned(true);
    Seconds(0.12f);
    EXPECT_EQ(stuck.direction, 1);

    // A new target changes the orders: with trench 0 chosen, the soldiers held in trench 1 go back.
    tm.ChooseTrench(trench(0).transform().position());
    Seconds(0.12f);
    EXPECT_EQ(waiting[1]->direction, -1);
    EXPECT_EQ(trench(1).GetSoldierCount(), 0);
    // With the tower chosen, every held trench sends its soldiers onward.
    SoldierMovement& last = Listed(trench(2), true, 5, 5);
    last.direction = 7;
    tm.ChooseTrench(tower(false).transform().position());
    Seconds(0.12f);
    EXPECT_EQ(last.direction, 1);
}

TEST_F(Trenches, TappingAButtonOrATrenchGivesTheOrderOrPicksTheTarget) {
    OpenLevel(4);
    ui().tapToStartPanel->SetActive(false); // the full-screen start panel takes every press until then
    Frames(1);
    TrenchesControl& t = trench(0);
    SoldierMovement& m = Listed(t, true, -4, 5);
    m.direction = 7;
    platform::SceneObject& down = t.ButtonAnimators[1]->sceneObject();
    Tap(down.transform().position() + Vector3{0, 0.8f, 0});
    EXPECT_EQ(m.direction, -1);
    EXPECT_EQ(t.GetSoldierCount(), 0);
    Tap(trench(2).transform().position() + Vector3{2, 0.2f, 0});
    EXPECT_EQ(trench(0).targetArea.Get(), &trench(2).sceneObject());
    EXPECT_TRUE(trench(2).Flag->activeSelf());
}

// Gives the fixture the test body GoogleTest requires, so a test can create one itself and get a
// fresh fixture for each case. GoogleTest does not call SetUp or TearDown on such an object.
struct Level : ArmyTest {
    void TestBody() override {}
};

TEST(AIControlLevels, TheCapOnStrongSoldiersGrowsWithTheDisplayedLevel) {
    struct Case {
        int level, cap;
    } cases[] = {{1, 2}, {4, 2}, {5, 3}, {10, 4}, {14, 4}};
    for (const Case& c : cases) {
        Level t;
        // Counts up from a displayed level of 1, so level 5 takes four increases. The level opened
        // is 1 each time, which shows that the cap follows the displayed level.
        for (int i = 1; i < c.level; ++i)
            SaveLoadManager::IncreaseFakeLevel();
        t.OpenLevel(1);
        EXPECT_EQ(t.Find<AIControl>().maxPowerfullSoldier, c.cap) << "level " << c.level;
    }
}

TEST_F(Trenches, TheOpponentsTicksRunOnlyAfterGameStart) {
    OpenLevel(1);
    AIControl& ai = Find<AIControl>();
    ai.GameEnd(); // before the start: nothing to stop
    Seconds(20);
    EXPECT_EQ(ai.AttackCount, 0);
    EXPECT_EQ(ai.spawnTicks, 0);
    ai.GameStart();
    EXPECT_TRUE(ai.startGame);
    Seconds(14.9f);
    EXPECT_EQ(ai.AttackCount, 0) << "the first strategy comes 15 s after the start";
    std::set<int> seen;
    // Samples fall just before the next strategy is due: the first at 29.9 s, after the strategy
    // at 15 s and before the one at 30 s.
    for (int k = 0; k < 12; ++k) {
        Seconds(15);
        seen.insert(ai.AttackCount);
        EXPECT_GE(ai.AttackCount, 4);
        EXPECT_LE(ai.AttackCount, 6);
    }
    EXPECT_EQ(seen.size(), 3u) << "4, 5 and 6 all come up";
    int ticks = ai.spawnTicks;
    ai.GameEnd();
    Seconds(11);
    EXPECT_EQ(ai.spawnTicks, ticks) << "the spawn tick stops";
}

} // namespace

namespace {

// Taps a little off the middle of each trench button on a 360 x 800 screen, in every level: each lands.
TEST_F(Trenches, ButtonsTakeAFingerOnASmallPhoneInEveryLevel) {
    // The screen size is shared state, so it is kept here and put back at the end. The checks in
    // between are EXPECTs, which let the test go on to that point after a failure.
    int w = platform::Screen::width(), h = platform::Screen::height();
    platform::Screen::SetSize(360, 800);
    for (int level = 1; level <= 10; ++level) {
        OpenLevel(level);
        ui().tapToStartPanel->SetActive(false);
        Frames(1);
        for (size_t i = 0; i < trenchManager().Trenches.size(); ++i) {
            TrenchesControl& t = trench(static_cast<int>(i));
            for (int b = 0; b < 3; ++b) {
                platform::Transform& button = t.ButtonAnimators[static_cast<size_t>(b)]->transform();
                Vector3 c = Screen(button.position() + Vector3{0, 0.8f, 0});
                for (Vector3 off :
                     {Vector3{-14, 0, 0}, Vector3{14, 0, 0}, Vector3{0, -12, 0}, Vector3{0, 12, 0}}) {
                    // A fresh soldier for each tap: an emptied list proves that the up or down
                    // button took it.
                    SoldierMovement& m = Listed(t, true, -5, 5);
                    bool pass = t.pass;
                    TapAt(c + off);
                    // The pass button is judged by its flag, since switching it off releases
                    // nobody. Four taps flip it four times and leave it as it was.
                    bool landed = b == 2 ? t.pass != pass : t.GetSoldierCount() == 0;
                    EXPECT_TRUE(landed) << "level " << level << " trench " << i << " button " << b
                                        << " offset " << off.x << "," << off.y;
                    t.RemoveSoldiers();
                    m.direction = 1;
                }
            }
        }
    }
    platform::Screen::SetSize(w, h);
}

} // namespace

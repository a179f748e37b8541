#include "../LevelFixture.h"
#include "content/LevelLayout.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include <cmath>
#include <vector>

namespace {

class Progression : public LevelTest {
protected:
    void SetUp() override { OpenLevel(1); }
    // A player's lane soldier far from everything, marching.
    SoldierBehaviour& Lane(int index = 0) { return Soldier(index, true, -5, 6); }
};

TEST_F(Progression, ALaneSoldierClimbsTheLadderWithItsPowerBookkeeping) {
    SoldierBehaviour& s = Lane();
    const std::vector<int>& need = s.neededExp;
    ASSERT_EQ(need.size(), 6u);
    EXPECT_FLOAT_EQ(s.nextLevelPower, static_cast<float>(need[0]));
    // Just below the first threshold nothing happens but the gathering.
    s.UpgradeSoldier(need[0] - 1);
    EXPECT_EQ(s.soldierIndex, 0);
    EXPECT_FLOAT_EQ(s.powerValue, static_cast<float>(need[0] - 1));
    s.UpgradeSoldier(1);
    struct Step {
        int index, powerLevel;
        float threshold; // after the level-up: 2 x index + 2
        bool mechanized;
    } steps[] = {{1, 1, 4, false}, {2, 2, 6, false}, {7, 3, 16, true}, {8, 4, 18, true}, {9, 5, 20, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& st = steps[i];
        if (i > 0) {
            int before = spawner().playerPower;
            s.UpgradeSoldier(static_cast<int>(s.nextLevelPower));
            // A level-up adds 2 to the side's power whatever the kinds (2 to 7 is not +10).
            EXPECT_EQ(spawner().playerPower - before, 2) << "step to " << st.index;
        }
        EXPECT_EQ(s.soldierIndex, st.index);
        EXPECT_EQ(s.powerLevel, st.powerLevel);
        EXPECT_FLOAT_EQ(s.nextLevelPower, st.threshold) << "at " << st.index;
        EXPECT_FLOAT_EQ(s.powerValue, 0);
        EXPECT_EQ(s.Mechanized, st.mechanized);
        EXPECT_EQ(s.soldier_Movement->soldierIndex, st.index);
        EXPECT_FLOAT_EQ(s.soldier_Movement->speed, SoldierMovement::BaseSpeed(st.index));
        EXPECT_TRUE(s.soldier_Movement->move) << "a level-up restarts the march";
    }
    // At the top of the ladder experience is ignored.
    s.UpgradeSoldier(50);
    EXPECT_EQ(s.soldierIndex, 9);
    EXPECT_FLOAT_EQ(s.powerValue, 0);
    // Death takes off the worth of the kind it became.
    int before = spawner().playerPower;
    s.Dead();
    EXPECT_EQ(before - spawner().playerPower, 2 * 9 + 2);
}

TEST_F(Progression, OverflowIsAppliedAgainAndMayChainLevelUps) {
    SoldierBehaviour& s = Lane();
    s.UpgradeSoldier(s.neededExp[0]); // now index 1, threshold 4, no experience
    ASSERT_EQ(s.soldierIndex, 1);
    s.AddSoldier(1);
    ASSERT_EQ(s.childSoldiers.size(), 1u);
    SoldierBehaviour& child = *s.childSoldiers[0];
    s.UpgradeSoldier(10);
    // 10 reaches 4 (index 2), the overflow 6 meets the new threshold 6 (a tank), the last overflow 0
    // only opens the bar.
    EXPECT_EQ(s.soldierIndex, 7);
    EXPECT_EQ(s.powerLevel, 3);
    EXPECT_FLOAT_EQ(s.powerValue, 0);
    EXPECT_TRUE(s.Mechanized);
    EXPECT_TRUE(s.expSliderAnim->IsTriggerSet("Open"));
    // The child, a second-grade rifleman like its parent (threshold 4), climbed the same way with the 10;
    // then the 6 passed on with the parent's overflow stays with it (tank threshold 16), and the 0.
    EXPECT_EQ(child.soldierIndex, 7);
    EXPECT_EQ(child.powerLevel, 2);
    EXPECT_FLOAT_EQ(child.powerValue, 6);
}

TEST_F(Progression, ChildrenComeFromPlusGatesAndShareTheirParentsExperience) {
    SoldierBehaviour& s = Lane();
    int before = spawner().playerPower;
    s.AddSoldier(3);
    ASSERT_EQ(s.childSoldiers.size(), 3u);
    EXPECT_EQ(spawner().playerPower - before, 3 * 2);
    for (const auto& c : s.childSoldiers) {
        EXPECT_TRUE(c->childSoldier);
        EXPECT_EQ(c->soldierIndex, 0);
        EXPECT_FALSE(c->soldier_Movement->firstMove) << "children march along the lane at once";
        EXPECT_LT(platform::Vector3::Distance(c->transform().position(), s.transform().position()), 1.5f);
    }
    // A child makes no children of its own and passes nothing on.
    SoldierBehaviour& first = *s.childSoldiers[0];
    first.AddSoldier(4);
    EXPECT_TRUE(first.childSoldiers.empty());
    EXPECT_EQ(s.childSoldiers.size(), 3u);

    s.UpgradeSoldier(2);
    for (const auto& c : s.childSoldiers)
        EXPECT_FLOAT_EQ(c->powerValue, 2);
    // A child whose object is gone is skipped; a fallen one keeps receiving but no longer climbs or
    // counts in the power again.
    scene().DestroyImmediate(s.childSoldiers[1]->sceneObject());
    SoldierBehaviour& fallen = *s.childSoldiers[2];
    fallen.Dead();
    int afterDeath = spawner().playerPower;
    // The parent (2 of 3) and its children take 5, and the parent's overflow 4 once more.
    s.UpgradeSoldier(5);
    EXPECT_EQ(s.soldierIndex, 2);
    EXPECT_EQ(first.soldierIndex, 2) << "the living child climbed twice";
    EXPECT_FLOAT_EQ(fallen.powerValue, 2 + 5 + 4);
    EXPECT_EQ(fallen.soldierIndex, 0);
    EXPECT_EQ(spawner().playerPower - afterDeath, 4 * 2) << "two level-ups each of parent and living child";
}

TEST_F(Progression, AChildStartsAtTheThresholdOfItsKindsLadderLevel) {
    struct Case {
        int index, ladder;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 3}, {8, 4}, {9, 5}};
    for (const Case& c : cases) {
        SoldierBehaviour& parent = Lane(c.index);
        parent.AddSoldier(1);
        ASSERT_EQ(parent.childSoldiers.size(), 1u);
        SoldierBehaviour& child = *parent.childSoldiers[0];
        EXPECT_EQ(child.soldierIndex, c.index);
        EXPECT_FLOAT_EQ(child.nextLevelPower, static_cast<float>(child.neededExp[c.ladder])) << c.index;
        EXPECT_EQ(child.powerLevel, 0);
    }
}

// The ladder ends at the rocket launcher (9): neither a child created next to one nor a soldier that
// reached 9 before its fifth level-up (a second-grade rifleman from the debug key) climbs past it.
TEST_F(Progression, ASoldierAtTheTopOfTheLadderStaysThere) {
    struct Case {
        const char* what;
        bool child;
        int startIndex;
    } cases[] = {{"a rocket launcher's child", true, 9}, {"a lane soldier from index 1", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierBehaviour& parent = Lane(c.startIndex);
        SoldierBehaviour* s = &parent;
        if (c.child) {
            parent.AddSoldier(1);
            ASSERT_EQ(parent.childSoldiers.size(), 1u);
            s = parent.childSoldiers[0].Get();
        }
        for (int i = 0; i < 8; ++i)
            s->UpgradeSoldier(40);
        EXPECT_EQ(s->soldierIndex, 9);
        EXPECT_EQ(s->soldier_Movement->soldierIndex, 9);
        EXPECT_EQ(s->soldier_AttackControl->soldierIndex, 9);
        EXPECT_GT(s->soldier_Combat->healthValue, 0) << "a kind past the ladder has no health";
        EXPECT_FLOAT_EQ(s->soldier_Movement->speed, SoldierMovement::BaseSpeed(9));
    }
}

// A new soldier gains what the rule gives before its start; its level-ups lose what the level's file says,
// or the rule's loss for the scene number where the level says nothing.
TEST_F(Progression, ALevelUpLosesWhatTheLevelSays) {
    OpenLevel(3);
    const content::LevelDifficulty file = content::LevelLayout::Load(3).difficulty;
    const content::LevelDifficulty rules = content::LevelDifficulty::RulesFor(3);
    ASSERT_NE(file.levelUpHealthLoss, rules.levelUpHealthLoss) << "level 3's file sets a loss of its own";
    struct Case {
        bool levelSays;
        float health, attack;
    } cases[] = {{true, file.levelUpHealthLoss, file.levelUpAttackLoss},
                 {false, rules.levelUpHealthLoss, rules.levelUpAttackLoss}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelSays ? "the level's loss" : "the rule's loss");
        SoldierBehaviour& s = Lane();
        SoldierCombat& combat = *s.soldier_Combat;
        EXPECT_FLOAT_EQ(combat.maxHealth, combat.healthValues[0] + 4);
        EXPECT_FLOAT_EQ(combat.attackValue, combat.attackValues[0] + 1);
        if (!c.levelSays) {
            combat.levelUpHealthLoss.reset();
            combat.levelUpAttackLoss.reset();
        }
        Frames(1);
        s.UpgradeSoldier(s.neededExp[0]);
        ASSERT_EQ(s.soldierIndex, 1);
        EXPECT_FLOAT_EQ(combat.maxHealth, combat.healthValues[1] - c.health);
        EXPECT_FLOAT_EQ(combat.attackValue, combat.attackValues[1] - c.attack);
    }
}

TEST_F(Progression, TheBarFillsToTheExperienceAndClosesHalfASecondLater) {
    SoldierBehaviour& s = Lane();
    s.UpgradeSoldier(2);
    EXPECT_TRUE(s.expSliderAnim->IsTriggerSet("Open"));
    float target = 2.0f / s.nextLevelPower;
    // sliderSpeed per frame: 2 points take 10 frames at 0.2.
    int frames = static_cast<int>(std::ceil(2.0f / s.sliderSpeed));
    Frames(frames + 1);
    EXPECT_NEAR(s.expSlider->value(), target, 1e-4);
    EXPECT_FLOAT_EQ(s.virtualPowerValue, 2);
    Seconds(0.4f);
    EXPECT_TRUE(s.barLoad.IsRunning()) << "the bar stays open for half a second";
    Seconds(0.2f);
    EXPECT_FALSE(s.barLoad.IsRunning()) << "the fill has ended";
}

} // namespace

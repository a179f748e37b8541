#include "../ArmyPlayer.h"
#include "platform/scene/StateHash.h"

namespace {

struct Run : ArmyTest {
    using ArmyTest::ArmyTest;
    void TestBody() override {}
};

struct Outcome {
    uint64_t hash = 0;
    content::BattleReport report;
    int gates = 0, merges = 0, targets = 0;
};

// A first launch of level 1: the whole tutorial by pointer and purchases, trench orders, then on to the
// result. Checks each step on the way.
Outcome TutorialBattle(uint64_t seed) {
    Run t(seed);
    t.OpenLevel(1);
    TutorialBehaviour& tut = t.tutorial();
    EXPECT_TRUE(tut.Tutorial);
    ArmyPlayer p(t, {true, true, true});
    p.Start();
    EXPECT_EQ(tut.currentState, 1) << "the tap to start";
    // Two gates with the tutorial's 30 coins.
    for (int i = 0; i < 60 && p.gatesBought < 2; ++i)
        if (!p.TryBuy()) t.Frames(1);
    EXPECT_EQ(p.gatesBought, 2);
    EXPECT_EQ(tut.currentState, 3);
    EXPECT_TRUE(tut.TutorialArrow->activeSelf());
    EXPECT_TRUE(tut.lR->enabled());
    t.Seconds(0.4f);
    // The drag that merges them.
    EXPECT_TRUE(p.TryMerge());
    EXPECT_EQ(tut.currentState, 4);
    EXPECT_FALSE(tut.lR->enabled());
    // Trench orders: pass on and off on the first trench, then the tower as everybody's target.
    TrenchesControl& first = t.trench(0);
    platform::Vector3 pass = first.ButtonAnimators[2]->transform().position() + platform::Vector3{0, 0.8f, 0};
    t.Tap(pass);
    EXPECT_TRUE(first.pass);
    t.Tap(pass);
    EXPECT_FALSE(first.pass);
    t.Tap(t.tower(false).transform().position() + platform::Vector3{0, 3, 0});
    EXPECT_EQ(first.targetArea.Get(), &t.tower(false).sceneObject());
    // The spawn bar: the first full bar ends the tutorial.
    while (p.bars == 0)
        p.Step();
    EXPECT_FALSE(tut.Tutorial);
    EXPECT_FALSE(SaveLoadManager::IsTutorialShowed());

    Outcome o;
    o.report = p.PlayOn(300);
    o.hash = platform::StateHash(t.engine);
    o.gates = p.gatesBought;
    o.merges = p.merges;
    o.targets = p.targets;
    return o;
}

TEST(TutorialBattle, TheWholeTutorialThenAWinTheSameTwice) {
    Outcome a = TutorialBattle(7);
    EXPECT_EQ(a.report.result, content::BattleReport::Result::Win);
    EXPECT_TRUE(a.report.settled);
    EXPECT_GT(a.gates, 2);
    EXPECT_GE(a.merges, 1);
    Outcome b = TutorialBattle(7);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.report.battleSeconds, b.report.battleSeconds);
    EXPECT_EQ(a.gates, b.gates);
}

} // namespace

#include "../ArmyFixture.h"
#include "game/economy/CurrenciesHandler.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Type = MultiplierController::DoorType;

class Tutorial : public ArmyTest {
protected:
    void SetUp() override { OpenLevel(1); }
    TutorialBehaviour& t() { return tutorial(); }
    bool Shown(int i) { return t().TutorialObjects[static_cast<size_t>(i)]->activeSelf(); }
    bool HandShown() { return t().TutorialArrow->activeSelf(); }
    bool LineOn() { return t().lR->enabled(); }
    // The hints a person sees: those drawn on the hint canvas this frame (the hand shares the canvas, to
    // keep quiet with them).
    std::vector<std::string> HintsShown() {
        std::vector<std::string> out;
        for (platform::Transform* h : t().hintCanvas->transform().children())
            if (h->sceneObject().activeInHierarchy() && &h->sceneObject() != t().TutorialArrow.Get())
                out.push_back(h->sceneObject().name());
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(Tutorial, AdvancesOnlyOnTheExpectedActionAndIsStoredAsDone) {
    ASSERT_TRUE(t().Tutorial) << "a fresh install runs it";
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(CurrenciesHandler::GetInstance()->GetAmount(CurrencyTypes::Coins), 30);
    // A purchase before the start reports 2 and 1: neither is step 0's action.
    BuyGate();
    EXPECT_EQ(t().currentState, 0);
    t().TutorialState(4); // a full spawn bar too early
    t().TutorialState(3); // a drop too early
    EXPECT_EQ(t().currentState, 0);
    ui().StartLevel();
    EXPECT_EQ(t().currentState, 1);
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(t().tutorialText->text, "");
    BuyGate(); // the 2 comes too early, the 1 moves it on
    EXPECT_EQ(t().currentState, 2);
    t().TutorialState(3);
    t().TutorialState(4);
    EXPECT_EQ(t().currentState, 2);
    BuyGate(); // the 2 moves it on, the 1 is ignored
    EXPECT_EQ(t().currentState, 3);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(LineOn());
    EXPECT_EQ(t().tutorialText->text, "TAP & HOLD TO DRAG DOOR");
    EXPECT_EQ(t().player.Get(), t().multipliers[0].Get());
    EXPECT_EQ(t().target.Get(), t().multipliers[1].Get());
    t().TutorialState(4);
    EXPECT_EQ(t().currentState, 3);
    t().TutorialState(3);
    EXPECT_EQ(t().currentState, 4);
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(LineOn());
    EXPECT_TRUE(SaveLoadManager::IsTutorialShowed()) << "not done before the last step";
    t().TutorialState(4);
    EXPECT_FALSE(t().Tutorial);
    EXPECT_EQ(t().currentState, 4);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(SaveLoadManager::IsTutorialShowed());

    // Every later scene skips it: no coins at start, gates of both kinds, and any report hides the hand.
    OpenLevel(1);
    EXPECT_FALSE(t().Tutorial);
    EXPECT_EQ(CurrenciesHandler::GetInstance()->GetAmount(CurrencyTypes::Coins), 30);
    t().TutorialArrow->SetActive(true);
    t().TutorialState(0);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(t().currentState, 0);
    std::set<Type> types;
    for (int i = 0; i < 16; ++i) {
        MultiplierController& g = BuyGate();
        Frames(1);
        types.insert(g.type);
    }
    EXPECT_EQ(types.size(), 2u);
}

TEST_F(Tutorial, StartsAgainFromTheBeginningAfterARestartMidway) {
    ui().StartLevel();
    BuyGate();
    BuyGate();
    ASSERT_EQ(t().currentState, 3);
    // The program ends; its next start opens the same level from the store, which keeps no step.
    OpenLevel(1);
    EXPECT_TRUE(t().Tutorial);
    EXPECT_EQ(t().currentState, 0);
    EXPECT_TRUE(t().multipliers.empty());
    EXPECT_FALSE(Shown(1));
    ui().StartLevel();
    EXPECT_EQ(t().currentState, 1);
}

TEST_F(Tutorial, ItsGatesAreAllPlusAndADropGoesToTileOneWhereTheyMerge) {
    ui().tapToStartPanel->SetActive(false);
    ui().StartLevel();
    MultiplierController& a = BuyGate();
    MultiplierController& b = BuyGate();
    Seconds(0.4f);
    ASSERT_EQ(t().currentState, 3);
    EXPECT_EQ(a.type, Type::Plus);
    EXPECT_EQ(b.type, Type::Plus);
    ASSERT_EQ(TilesOf(a), std::vector<int>{0});
    ASSERT_EQ(TilesOf(b), std::vector<int>{1});
    // The guide line joins the two gates just above the ground and scrolls its pattern every frame.
    Frames(1);
    platform::LineRenderer& line = *t().lR;
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_FLOAT_EQ(line.GetPosition(0).x, a.transform().position().x);
    EXPECT_FLOAT_EQ(line.GetPosition(0).y, 0.1f);
    EXPECT_FLOAT_EQ(line.GetPosition(1).x, b.transform().position().x);
    float offset = t().linematerial->mainTextureOffset.x;
    Frames(10);
    EXPECT_NEAR(t().linematerial->mainTextureOffset.x, offset - 0.2f, 1e-4);
    EXPECT_NEAR(t().linematerial->mainTextureScale.x, 2.3f - 1, 1e-4);
    EXPECT_EQ(line.sharedMaterial(), t().linematerial) << "the line's own material is the one scrolled";

    // Dropped anywhere, the gate goes to tile 1 and merges there.
    platform::Vector3 from = a.transform().position() + platform::Vector3{0, 1.3f, 0};
    Drag(from, from + platform::Vector3{6, 0, 4});
    EXPECT_EQ(t().currentState, 4);
    EXPECT_EQ(b.doorLevel, 2);
    EXPECT_EQ(b.doorText->text, "+4");
    EXPECT_FALSE(LineOn());
}

TEST_F(Tutorial, ShowsOneHintAtATimeEachGoneWithItsStepAndTheDragStepWaitsForTheMerge) {
    ui().tapToStartPanel->SetActive(false);
    EXPECT_EQ(HintsShown(), Names{}) << "nothing before the first tap";
    ui().StartLevel();
    Frames(1);
    EXPECT_EQ(HintsShown(), Names{"BuyGatesHint"});
    EXPECT_FALSE(Shown(1)) << "the fold arrow could hide the gate button";
    // The first gate is dragged before the second is bought: every drop lands on tile 1, so the gate to
    // pick up next is the second one, on tile 0.
    MultiplierController& first = BuyGate();
    Seconds(0.4f);
    platform::Vector3 up{0, 1.3f, 0};
    Drag(first.transform().position() + up, first.transform().position() + up + platform::Vector3{0, 0, 3});
    ASSERT_EQ(TilesOf(first), std::vector<int>{1});
    EXPECT_EQ(HintsShown(), Names{"BuyGatesHint"});
    MultiplierController& second = BuyGate();
    Seconds(0.4f);
    ASSERT_EQ(TilesOf(second), std::vector<int>{0});
    ASSERT_EQ(t().currentState, 3);
    EXPECT_EQ(HintsShown(), Names{"DragHint"});
    // The hand's fingertip stands on the screen point of the gate to pick up, and its slide runs to the
    // right, onto tile 1.
    platform::Transform& hand = t().TutorialArrow->transform();
    auto* canvas = hand.sceneObject().GetComponentInParent<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    platform::Vector3 tip = platform::Camera::main()->WorldToScreenPoint(
        second.transform().position() + platform::Vector3{0, TutorialBehaviour::kHandHeight, 0});
    float f = canvas->scaleFactor();
    EXPECT_NEAR(static_cast<float>(platform::Screen::width()) / 2 + hand.localPosition().x * f, tip.x, 0.5f);
    EXPECT_NEAR(static_cast<float>(platform::Screen::height()) / 2 + hand.localPosition().y * f, tip.y, 0.5f);
    platform::Vector3 way = hand.localRotation() * platform::Vector3::right();
    EXPECT_GT(way.x, 0.95f);

    // Dropping the gate of tile 1 puts it back where it was: nothing merged, the hint stays.
    Drag(first.transform().position() + up, second.transform().position() + up);
    EXPECT_EQ(t().currentState, 3);
    EXPECT_EQ(first.doorLevel, 1);
    EXPECT_EQ(HintsShown(), Names{"DragHint"});
    EXPECT_TRUE(HandShown());
    Drag(second.transform().position() + up, first.transform().position() + up);
    EXPECT_EQ(first.doorLevel, 2);
    EXPECT_EQ(t().currentState, 4);
    EXPECT_EQ(HintsShown(), Names{"SpawnBarHint"});
    EXPECT_EQ(t().tutorialText->text, "");
    EXPECT_TRUE(Shown(1));
    t().TutorialState(4);
    Frames(1);
    EXPECT_EQ(HintsShown(), Names{});
    EXPECT_TRUE(Shown(1));
}

TEST_F(Tutorial, KeepsItsHintsOffThePausePanelTheResultPanelsAndTheTransition) {
    struct Case {
        const char* what;
        std::function<void(InGameUI&)> act;
        bool backAfterResume;
    };
    const Case cases[] = {
        {"paused", [](InGameUI& u) { u.PauseGame(); }, true},
        {"lost", [](InGameUI& u) { u.StartRoutine(u.LevelFail()); }, false},
        {"won", [](InGameUI& u) { u.StartRoutine(u.LevelComplete()); }, false},
        {"replaying", [](InGameUI& u) { u.RestartLevel(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLevel(1);
        ui().StartLevel();
        BuyGate();
        BuyGate();
        Frames(1);
        ASSERT_EQ(HintsShown(), Names{"DragHint"});
        c.act(ui());
        Frames(1);
        EXPECT_EQ(HintsShown(), Names{});
        if (c.backAfterResume) {
            ui().ResumeGame();
            Seconds(0.3f);
            EXPECT_EQ(HintsShown(), Names{"DragHint"});
        } else {
            EXPECT_FALSE(HandShown());
            EXPECT_FALSE(LineOn());
        }
    }
}

} // namespace

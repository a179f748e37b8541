/*
 * Presses buttons on the start screen of level 1 and checks which presses start the battle. Taps
 * enter as pointer events in the engine's input queue, so they land on whatever the interface
 * shows at that point. The same tap at (270, 480) is held back by an open shop panel and starts
 * the battle once nothing covers the screen. A last test takes a stored attack level through a
 * scene load into tap damage.
 */
#include "game/LevelFixture.h"
#include "game/battlefield/AttackStat.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Clock.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/RectLayout.h"

using namespace platform;

namespace {

// The shop's buttons sit on the level's start screen; a press there opens a panel, and the battle waits.
class ShopOnStartScreen : public LevelTest {
protected:
    void SetUp() override { OpenLevel(1); }
    void Tap(float x, float y) {
        // Press and release get a frame each, so the interface sees the button held for one frame.
        engine.inputQueue().Push({InputEvent::Type::PointerDown, 0, KeyCode::None, x, y});
        Frames(1);
        engine.inputQueue().Push({InputEvent::Type::PointerUp, 0, KeyCode::None, x, y});
        Frames(1);
    }
};

TEST_F(ShopOnStartScreen, TheBattleWaitsWhileAShopPanelIsOpen) {
    ShopMenu* menu = ShopMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
    // CARDS, in the start screen's row near the bottom.
    Vector2 cards = scene().Find("Cards")->GetComponent<RectLayout>()->screenRect().center();
    Tap(cards.x, cards.y);
    ASSERT_TRUE(menu->IsPanelOpen());
    EXPECT_FALSE(ui().levelStarted) << "the press on the shop's button does not start the battle";
    Tap(270, 480);     // on the open panel
    // This goes past the input altogether: StartLevel itself must refuse while a panel is open.
    ui().StartLevel(); // and directly
    EXPECT_FALSE(ui().levelStarted);
    menu->CloseAll();
    Tap(270, 480);
    EXPECT_TRUE(ui().levelStarted);
    EXPECT_FALSE(menu->buttonsRow->activeInHierarchy()) << "the row goes with the start screen";
}

TEST_F(ShopOnStartScreen, ThePauseButtonOnTheStartScreenPausesAndTheBattleStillWaits) {
    auto centre = [](const platform::Ref<SceneObject>& o) {
        return o->GetComponent<RectLayout>()->screenRect().center();
    };
    Vector2 pause = centre(ui().pauseButton);
    Tap(pause.x, pause.y);
    EXPECT_TRUE(ui().pausePanel->activeSelf());
    EXPECT_FALSE(ui().levelStarted) << "the press was the pause button's, not the start screen's";
    EXPECT_EQ(Clock::Current().timeScale(), 0.0f);
    Vector2 resume = centre(Ref<SceneObject>(scene().Find("ResumeButton")));
    Tap(resume.x, resume.y);
    // The pause panel closes 0.2 s after resuming. Without this wait the last tap could still meet
    // the panel.
    Seconds(0.3f);
    EXPECT_FALSE(ui().pausePanel->activeSelf());
    EXPECT_FALSE(ui().levelStarted);
    Tap(270, 480);
    EXPECT_TRUE(ui().levelStarted);
}

} // namespace

namespace {

TEST_F(ShopOnStartScreen, TapDamageFollowsTheStoredAttackLevel) {
    EXPECT_FLOAT_EQ(AttackStatMagnitude(), 1.0f) << "no Attack bought";
    // 10 is a level, not a damage figure: 1 + (3 - 1) x 10 / 20 = 2.
    SaveLoadManager::SetStat("Attack", 10);
    OpenLevel(1); // the stats load with the scene
    EXPECT_FLOAT_EQ(AttackStatMagnitude(), 2.0f) << "halfway from 1 to 3 over 20 levels";
}

} // namespace

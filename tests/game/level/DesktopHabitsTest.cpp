#include "game/LevelFixture.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Clock.h"

using namespace platform;

namespace {

// Escape and the window's focus, as a person at a desktop uses them.
class DesktopHabits : public LevelTest {
protected:
    void SetUp() override {
        SaveLoadManager::SetTutorialShowed();
        OpenLevel(1);
    }
    bool PausePanel() { return ui().pausePanel->activeSelf(); }
    float TimeScale() { return Clock::Current().timeScale(); }
    void Focus(bool gained) {
        engine.inputQueue().Push({gained ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost});
        Frames(1);
    }
};

TEST_F(DesktopHabits, EscapeClosesTheInnermostShopPanelFirstThenPausesAndResumes) {
    ShopMenu& shop = *ShopMenu::GetInstance();
    shop.OpenCards();
    auto* cards = Keldo::Cards::CardsHandler::GetInstance();
    Keldo::Cards::CardPanel::GetInstance()->ShowPanel(cards->GetCard(0), cards);
    Frames(1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(Keldo::Cards::CardPanel::GetInstance()->IsActive()) << "the card's detail first";
    EXPECT_TRUE(shop.IsPanelOpen());
    Key(KeyCode::Escape);
    EXPECT_FALSE(shop.IsPanelOpen());
    EXPECT_FALSE(PausePanel());
    EXPECT_FALSE(ui().levelStarted);
    // Nothing of the shop open: Escape pauses, on the start screen as in the battle.
    Key(KeyCode::Escape);
    EXPECT_TRUE(PausePanel());
    EXPECT_EQ(TimeScale(), 0.0f);
    Key(KeyCode::Escape);
    EXPECT_EQ(TimeScale(), 1.0f);
    Seconds(0.3f);
    EXPECT_FALSE(PausePanel());
    // In the battle; a second Escape while the panel is still on its way out pauses again and keeps it.
    ui().StartLevel();
    Key(KeyCode::Escape);
    Key(KeyCode::Escape);
    Key(KeyCode::Escape);
    Seconds(0.5f);
    EXPECT_TRUE(PausePanel());
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(DesktopHabits, EscapeLeavesAFinishedBattleAlone) {
    ui().StartLevel();
    ui().StartRoutine(ui().LevelFail());
    Seconds(0.5f);
    Key(KeyCode::Escape);
    EXPECT_FALSE(PausePanel());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(DesktopHabits, LosingTheFocusPausesARunningBattleWithItsPanel) {
    Focus(false);
    EXPECT_FALSE(PausePanel()) << "nothing runs before the first tap";
    Focus(true);
    ui().StartLevel();
    Focus(false);
    EXPECT_TRUE(PausePanel());
    EXPECT_EQ(TimeScale(), 0.0f);
    // Coming back keeps it paused until the player resumes; losing the focus again changes nothing.
    Focus(true);
    Focus(false);
    Seconds(0.5f);
    EXPECT_TRUE(PausePanel());
    EXPECT_EQ(TimeScale(), 0.0f);
    ui().ResumeGame();
    Seconds(0.3f);
    EXPECT_FALSE(PausePanel());
    ui().StartRoutine(ui().LevelComplete());
    Frames(1);
    Focus(false);
    EXPECT_FALSE(PausePanel()) << "a finished battle";
}

} // namespace

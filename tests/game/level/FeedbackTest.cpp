/*
 * Plays a started level 1 and checks what the player gets back: the bar's pulse, the speed badge,
 * the sound cues, the confetti and the result panels. Queued input is handled as frames run, so
 * each test steps frames or seconds before it looks.
 */
#include "game/LevelFixture.h"
#include "game/level/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"

using namespace platform;

namespace {

// What a person sees and hears answer their actions and the battle's end.
class Feedback : public LevelTest {
protected:
    void SetUp() override {
        SaveLoadManager::SetTutorialShowed();
        OpenLevel(1);
        ui().StartLevel();
        Frames(1);
    }
    // A cue the manager doesn't know fails the test here and returns false, so a misspelt name
    // can't pass as a silent cue in EXPECT_FALSE(Playing(...)).
    bool Playing(const char* cue) {
        Sound* s = Find<AudioManager>().Find(cue);
        EXPECT_NE(s, nullptr) << cue;
        return s && s->source->isPlaying();
    }
    void Tap() {
        engine.inputQueue().Push({InputEvent::Type::PointerDown, 0, KeyCode::None, 10, 10});
        Frames(1);
        engine.inputQueue().Push({InputEvent::Type::PointerUp, 0, KeyCode::None, 10, 10});
        Frames(1);
    }
    float BarHeight() { return ui().tapBarSlider->transform().localScale().y; }
};

TEST_F(Feedback, EveryTapPulsesTheBar) {
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        Tap();
        EXPECT_GT(BarHeight(), 1.1f);
        // The scale must be back at exactly 1 before the next tap, so three rounds also show that
        // pulses don't add up.
        Frames(20);
        EXPECT_FLOAT_EQ(BarHeight(), 1.0f);
    }
}

TEST_F(Feedback, TheThreefoldSpeedShowsWhileItLasts) {
    SceneObject& badge = *ui().speedBadge;
    EXPECT_FALSE(badge.activeInHierarchy());
    ui().PauseGame();
    for (int i = 0; i < 5; ++i)
        ui().IncreaseTimeScale();
    Frames(1);
    EXPECT_TRUE(badge.activeInHierarchy());
    ui().PauseGame();
    Frames(1);
    EXPECT_FALSE(badge.activeInHierarchy()) << "paused, not fast";
    ui().ResumeGame();
    Frames(1);
    EXPECT_FALSE(badge.activeInHierarchy());
}

TEST_F(Feedback, ATowersFallThenTheWinHaveCuesOfTheirOwnAndTheWinItsCelebration) {
    TowerBehaviour& enemy = tower(false);
    // One more than the current health fells the tower whatever health the level gives it.
    enemy.TakeDamage(enemy.currentHealth + 1);
    Frames(1);
    EXPECT_TRUE(Playing("towerFall"));
    EXPECT_FALSE(ui().confettiRain->activeSelf());
    // The win panel follows about 3 s after the fall. Stopping just past that catches it while
    // still growing; a longer wait would miss the scale below 1.
    Seconds(3.05f);
    EXPECT_TRUE(ui().levelCompletePanel->activeSelf());
    EXPECT_TRUE(Playing("levelComplete"));
    EXPECT_TRUE(ui().confettiRain->activeInHierarchy());
    EXPECT_LT(ui().levelCompletePanel->transform().localScale().x, 1.0f) << "the panel pops in";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ui().levelCompletePanel->transform().localScale().x, 1.0f);
    EXPECT_FALSE(Playing("levelFail"));
}

TEST_F(Feedback, TheLossHasItsOwnCue) {
    TowerBehaviour& mine = tower(true);
    mine.TakeDamage(mine.currentHealth + 1);
    Frames(1);
    EXPECT_TRUE(Playing("towerFall"));
    Seconds(0.3f);
    EXPECT_TRUE(ui().levelFailPanel->activeSelf());
    EXPECT_TRUE(Playing("levelFail"));
    EXPECT_FALSE(Playing("levelComplete"));
    EXPECT_FALSE(ui().confettiRain->activeSelf());
}

} // namespace

/*
 * Boots a level's controls and checks pausing, the volume and toggle settings, and the sound cues.
 * Stored preferences are prepared before Boot, which reads them; a test then acts through ui or
 * audio and moves time on with Frames, sixty to the second. Results are read back from the clock,
 * the audio sources, the drawn images and SaveLoadManager, so a setting has to agree on screen, in
 * the sound and in the store.
 */
#include "LevelControlsFixture.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Clock.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <set>

using namespace platform;

namespace {
class PauseAndSettings : public LevelControlsTest {
protected:
    Clock& clock() { return engine->clock(); }
    bool Clicking() { return Cue("buttonClick").source->isPlaying(); }
    void StopClick() { Cue("buttonClick").source->Stop(); }
    // The fill's sprite decides the answer, and the handle's sprite and position must then agree
    // with it. A toggle redrawn only in part fails here even when the caller expected the right
    // state.
    bool DrawnOn(const Ref<Image>& fill, const Ref<Image>& handle) {
        bool on = fill->sprite == ui->fillToggleOnSprite;
        EXPECT_EQ(handle->sprite == ui->handleToggleOnSprite, on);
        EXPECT_EQ(handle->rectLayout().anchoredPosition(), (Vector2{on ? 45.0f : -45.0f, -5.4f}));
        return on;
    }
};
} // namespace

TEST_F(PauseAndSettings, PauseStopsTimeAndResumeClosesThePanelAFifthOfASecondLater) {
    Boot();
    ui->PauseGame();
    EXPECT_TRUE(ui->pausePanel->activeSelf());
    EXPECT_EQ(clock().timeScale(), 0.0f);
    EXPECT_EQ(clock().fixedDeltaTime(), 0.0f);
    EXPECT_TRUE(Clicking());
    // The clock is read after pausing and compared exactly 30 frames later: at scale 0 not even a
    // rounding step may be added.
    double paused = clock().timeAsDouble();
    Frames(30);
    EXPECT_EQ(clock().timeAsDouble(), paused);
    // The click of the pause may still be sounding, so it is cut here; otherwise the check after
    // ResumeGame could pass without a new click.
    StopClick();
    ui->ResumeGame();
    EXPECT_EQ(clock().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(Clicking());
    // 11 frames are 0.18 s and the two after them make 0.22 s, so the checks stand on either side
    // of the panel's 0.2 s.
    Frames(11);
    EXPECT_TRUE(ui->pausePanel->activeSelf());
    Frames(2);
    EXPECT_FALSE(ui->pausePanel->activeSelf());
}

TEST_F(PauseAndSettings, EveryFifthSpeedUpPressRunsThreeTimesFasterAndTheCountCarriesOver) {
    Boot();
    ui->PauseGame();
    // Four presses are only counted: the clock stays stopped and the panel stays open.
    for (int i = 0; i < 4; ++i)
        ui->IncreaseTimeScale();
    EXPECT_EQ(clock().timeScale(), 0.0f);
    EXPECT_TRUE(ui->pausePanel->activeSelf());
    ui->ResumeGame();
    ui->PauseGame();
    // The second pause has clicked again. Silencing it lets the check below show that the fifth
    // press makes no click of its own.
    StopClick();
    ui->IncreaseTimeScale(); // the fifth press, across a resume and a pause
    EXPECT_EQ(clock().timeScale(), 3.0f);
    // The fixed step grows with the scale, 0.02 x 3 = 0.06, which keeps 50 fixed steps to a real
    // second at either speed.
    EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), 0.06f);
    EXPECT_FALSE(ui->pausePanel->activeSelf());
    EXPECT_FALSE(Clicking());
    // The count starts again from zero, so the next boost needs five more presses.
    EXPECT_EQ(ui->timescalePressCount, 0);
}

TEST_F(PauseAndSettings, AFreshInstallShowsFullVolumeSpeakerOnAndBothTogglesOn) {
    Boot();
    EXPECT_EQ(ui->volumeSlider->value(), 1.0f);
    EXPECT_EQ(ui->soundIcon->sprite, ui->soundOnSprite);
    EXPECT_TRUE(ui->hapticIsOn);
    EXPECT_TRUE(ui->notificationIsOn);
    EXPECT_TRUE(DrawnOn(ui->hapticFillImage, ui->hapticHandleImage));
    EXPECT_TRUE(DrawnOn(ui->notificationFillImage, ui->notificationHandleImage));
}

TEST_F(PauseAndSettings, CueVolumeIsItsOwnTimesTheSliderAndLowVolumeOnlyTurnsTheSpeakerOff) {
    // Written before Boot, because the slider and the cues take their starting volume from the
    // store.
    memory.SetFloat("soundVolume", 0.5f);
    Boot();
    AudioSource& click = *Cue("buttonClick").source;
    EXPECT_FLOAT_EQ(click.volume, 0.4f); // 0.8 x 0.5
    ui->volumeSlider->SetValue(1);
    EXPECT_FLOAT_EQ(click.volume, 0.8f);
    // Moving the slider is enough to store the volume; no closing or saving step comes between.
    EXPECT_FLOAT_EQ(SaveLoadManager::GetSoundVolume(), 1.0f);
    // 0.04 and 0.05 bracket the icon's switch point: 0.05 itself already counts as on. The cue's
    // volume knows no such threshold and keeps following the slider down to 0.
    ui->volumeSlider->SetValue(0.04f);
    EXPECT_EQ(ui->soundIcon->sprite, ui->soundOffSprite);
    EXPECT_FLOAT_EQ(click.volume, 0.8f * 0.04f); // not muted
    ui->volumeSlider->SetValue(0.05f);
    EXPECT_EQ(ui->soundIcon->sprite, ui->soundOnSprite);
    ui->volumeSlider->SetValue(0);
    EXPECT_EQ(click.volume, 0.0f);
}

TEST_F(PauseAndSettings, TogglesStoreTheirOwnSettingEachTime) {
    Boot();
    ui->ToggleHaptic();
    EXPECT_FALSE(ui->hapticIsOn);
    EXPECT_FALSE(SaveLoadManager::GetHapticState());
    EXPECT_FALSE(DrawnOn(ui->hapticFillImage, ui->hapticHandleImage));
    EXPECT_TRUE(Clicking());
    // The notifications toggle keeps its own setting: haptics off leaves it on.
    EXPECT_TRUE(DrawnOn(ui->notificationFillImage, ui->notificationHandleImage));
    // Haptics are already off here, so the two settings are crossed in both directions: storing
    // one must not bring back or overwrite the other.
    ui->ToggleNotification();
    EXPECT_FALSE(SaveLoadManager::GetNotificationState());
    EXPECT_FALSE(DrawnOn(ui->notificationFillImage, ui->notificationHandleImage));
    EXPECT_FALSE(SaveLoadManager::GetHapticState());
    ui->ToggleHaptic();
    EXPECT_TRUE(SaveLoadManager::GetHapticState());
    EXPECT_TRUE(DrawnOn(ui->hapticFillImage, ui->hapticHandleImage));
    EXPECT_FALSE(SaveLoadManager::GetNotificationState());
}

TEST_F(PauseAndSettings, SettingsSurviveARestartOfTheProgram) {
    namespace fs = std::filesystem;
    TempFolder folder;
    const fs::path dir = folder.path / "data";
    std::string error;
    {
        auto store = PrefsStore::OpenIn(dir, &error);
        ASSERT_TRUE(store) << error;
        Boot(&*store);
        ui->volumeSlider->SetValue(0.3f);
        ui->ToggleHaptic();
        ui->ToggleNotification();
        // Boot was given a pointer to this store, so the engine has to go before the scope ends
        // and destroys the store. Ending the scope also closes the first store before the second
        // one opens the same folder.
        engine.reset();
    }
    auto store = PrefsStore::OpenIn(dir, &error);
    ASSERT_TRUE(store) << error;
    Boot(&*store);
    EXPECT_FLOAT_EQ(ui->volumeSlider->value(), 0.3f);
    // The stored volume must reach the cues at start, not just the slider: 0.8 x 0.3 = 0.24.
    EXPECT_FLOAT_EQ(Cue("buttonClick").source->volume, 0.8f * 0.3f);
    EXPECT_FALSE(ui->hapticIsOn);
    EXPECT_FALSE(ui->notificationIsOn);
    EXPECT_FALSE(DrawnOn(ui->hapticFillImage, ui->hapticHandleImage));
    EXPECT_FALSE(DrawnOn(ui->notificationFillImage, ui->notificationHandleImage));
    // Engine first, then the store it points to, then the folder, so that no file is still open
    // when it is removed.
    engine.reset();
    store.reset();
    fs::remove_all(dir);
}

namespace {
class Cues : public LevelControlsTest {};
} // namespace

TEST_F(Cues, FadesStepByAFifthOfTheVolumeEveryTenthOfASecondAndEndEachOther) {
    Boot();
    Sound& quiet = Cue("quiet");
    audio->FadeIn("quiet");
    EXPECT_TRUE(quiet.source->isPlaying());
    // The first step of a fade lands inside the call, before a frame has run. The next is due
    // after 0.1 s, and four frames are only 0.07 s.
    EXPECT_FLOAT_EQ(quiet.source->volume, 0.05f);
    Frames(4);
    EXPECT_FLOAT_EQ(quiet.source->volume, 0.05f);
    Frames(40);
    EXPECT_FLOAT_EQ(quiet.source->volume, 0.15f); // three steps and done, a little past its own 0.12
    audio->FadeOut("quiet");
    Frames(40);
    EXPECT_EQ(quiet.source->volume, 0.0f);  // held at silence, never below
    EXPECT_TRUE(quiet.source->isPlaying()); // silent, not stopped
    EXPECT_FALSE(quiet.isFadingIn);
    // A fade in ends a running fade out at its next step.
    Sound& other = Cue("other");
    // Both fades are started with no frame between them, so they overlap. 90 frames give the fade
    // in 1.5 s to win back what the fade out took; the tolerance covers the rounding of repeated
    // steps.
    other.source->volume = 0.5f;
    audio->FadeOut("other");
    audio->FadeIn("other");
    Frames(90);
    EXPECT_FALSE(other.isFadingOut);
    EXPECT_NEAR(other.source->volume, 0.5f, 1e-5f);
}

TEST_F(Cues, BackgroundSwitchingAndUnknownNames) {
    Boot();
    // No expectation follows: an unknown name passes by simply returning.
    audio->Play("no such cue");
    audio->Stop("no such cue");
    // A copy of the generator taken before the switch. If picking a track drew from the engine's
    // generator, the two would give different next numbers.
    Random before = engine->random();
    audio->setBackgroundSound(true, "");
    EXPECT_EQ(before.NextULong(), engine->random().NextULong()); // the battle's draws are left alone
    const std::string first = audio->currentBackground;
    ASSERT_TRUE(first == "backgroundMusic1" || first == "backgroundMusic2") << first;
    EXPECT_TRUE(Cue(first).source->isPlaying());
    audio->setBackgroundSound(false, "other");
    EXPECT_EQ(audio->currentBackground, "other");
    EXPECT_FALSE(Cue(first).source->isPlaying());
    EXPECT_TRUE(Cue("other").source->isPlaying());
    audio->setBackgroundSound(false, "other"); // the same: nothing, it keeps playing
    EXPECT_TRUE(Cue("other").source->isPlaying());
    audio->setBackgroundSound(true, "");
    EXPECT_FALSE(Cue("other").source->isPlaying());
    EXPECT_TRUE(Cue(audio->currentBackground).source->isPlaying());
}

// A default switch told the running track's name still stops that track when it picks the other one: at
// most one background track plays, whatever the picks.
TEST_F(Cues, ADefaultSwitchNamingTheRunningTrackLeavesOneTrackPlaying) {
    Boot();
    audio->setBackgroundSound(true, "");
    std::set<std::string> picked;
    // The name passed in is the track now running, the case where a switch could take old and new
    // for the same. The set gathers the picks, so a choice stuck on one track fails the last
    // check.
    for (int i = 0; i < 20; ++i) {
        audio->setBackgroundSound(true, audio->currentBackground);
        picked.insert(audio->currentBackground);
        Frames(1);
        int playing = 0;
        for (const char* track : {"backgroundMusic1", "backgroundMusic2"})
            playing += Cue(track).source->isPlaying() ? 1 : 0;
        EXPECT_EQ(playing, 1) << "after switch " << i;
        EXPECT_TRUE(Cue(audio->currentBackground).source->isPlaying());
    }
    EXPECT_EQ(picked.size(), 2u) << "both tracks were picked";
}

TEST_F(Cues, ACueOfManyVoicesAskedForByACrowdStaysWithinItsLimit) {
    Boot();
    // Voices already counted before the first shot are left out of the comparison.
    const int base = mixer.voiceCount();
    for (int i = 0; i < 200; ++i)
        audio->Play("shot");
    EXPECT_EQ(mixer.voiceCount() - base, 1);
    int most = 0;
    // Each frame asks for 200 more shots while earlier ones may still sound. The highest overlap
    // must equal 3, so the test fails if the limit is passed and also if it is never reached.
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        for (int i = 0; i < 200; ++i)
            audio->Play("shot");
        most = std::max(most, Cue("shot").source->oneShotCount());
    }
    EXPECT_EQ(most, 3);
    // After 200 + 30 x 200 = 6200 requests the cue still has its own volume.
    EXPECT_FLOAT_EQ(Cue("shot").source->volume, 0.3f);
}

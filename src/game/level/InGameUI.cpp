/*
 * Runs the interface of one level scene, from its start to the loading of the next scene. Start
 * finds the scene's managers, checks that the stored level belongs to this scene and fills the
 * widgets; Update then polls keys and taps, and StartLevel lets the spawning begin. LevelComplete
 * and LevelFail record the outcome and bring up their panel after a wait, leaving the prize count,
 * the coins and the button delay to routines that run alongside. Load and Restart share isLoading
 * and both end in a scene load.
 */
#include "game/level/InGameUI.h"
#include "game/battlefield/TileManager.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/level/TutorialBehaviour.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/ShopMenu.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectLayout.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include <algorithm>
#include <string>

using platform::Clock;
using platform::KeyCode;

namespace {
// Scales the physics step with the clock, so the number of steps per real second stays the same:
// at scale 2 the step is 0.04 s, and two game seconds pass in each real one, which still makes 50
// steps.
void SetTimeScale(float scale) {
    Clock& clock = Clock::Current();
    clock.SetTimeScale(scale);
    clock.SetFixedDeltaTime(0.02f * clock.timeScale());
}
using Keldo::Helpers::Show;
} // namespace

void InGameUI::Start() {
    Clock::Current().SetTargetFrameRate(60);
    audioManager = scene().FindObjectOfType<AudioManager>();
    spawnManager = scene().FindObjectOfType<SpawnManager>();
    tutorialBh = scene().FindObjectOfType<TutorialBehaviour>();
    tileManager = scene().FindObjectOfType<TileManager>();
    SaveLoadManager::GateLevelZero();
    GrantTutorialCoins();
    SetTimeScale(1);
    int stored = SaveLoadManager::GetLastPlayedLevel();
    if (stored != scene().buildIndex()) {
        // A stored number outside the level scenes (an older build's, or damaged) plays the first level.
        if (stored < 1 || stored > levelCountOfGame) {
            platform::Log::Warning("stored level " + std::to_string(stored) + " is not a level scene (1 to " +
                                   std::to_string(levelCountOfGame) + "); playing level 1");
            stored = 1;
        }
        // Compared again because the correction may have landed on this very scene: a stored 99
        // opened in scene 1 becomes 1 and needs no load. When a load is asked for, the rest of
        // Start still runs.
        if (stored != scene().buildIndex()) platform::SceneManager::Current().LoadScene(stored);
    }
    if (levelText) levelText->text = std::to_string(SaveLoadManager::GetFakeLevel());
    RescaleCanvas();
    if (volumeSlider) {
        // The listener holds a Ref and tests it, so a slider that outlives this object calls
        // nothing.
        platform::Ref<InGameUI> self(this);
        volumeSlider->onValueChanged.Add([self](float) {
            if (self) self->HandleVolume();
        });
    }
    HandleSoundandHapticStates();
    ListenToCoins();
    UpdateIncrementalUI();
    SendLevelEvents(0);
}

// The tutorial's flag is true from its construction until its own start reads the store, so the stored
// state decides, whichever starts first. The grant is stored with the coins, in one commit, so a battle
// opened again before the tutorial's end does not pay them twice.
void InGameUI::GrantTutorialCoins() {
    if (!tutorialBh || !SaveLoadManager::IsTutorialShowed() ||
        SaveLoadManager::GetTutorial(kTutorialCoinsKey))
        return;
    CurrenciesHandler* c = CurrenciesHandler::GetInstance();
    if (!c) return;
    auto grant = SaveLoadManager::Group();
    // fromStart is false so that the new balance is stored within the group; the take-back below
    // passes true, which changes only the held balance. A refused grant leaves the flag unset, so
    // a later start can try again.
    if (!c->UpdateCurrency(kTutorialCoins, CurrencyTypes::Coins, false, false)) return;
    SaveLoadManager::SetTutorial(kTutorialCoinsKey, true);
    // Not stored: not held either, so the next start grants them again.
    if (!grant.Commit()) c->UpdateCurrency(-kTutorialCoins, CurrencyTypes::Coins, true, false);
}

void InGameUI::Update() {
    platform::Input& input = platform::Input::Current();
    if (input.GetKeyDown(KeyCode::C)) {
        // Hidden first so that the panel comes up anew after the routine's wait, even when it was
        // already showing. The F key does the same for the loss.
        Show(levelCompletePanel, false);
        StartRoutine(LevelComplete());
    }
    if (input.GetKeyDown(KeyCode::F)) {
        Show(levelFailPanel, false);
        StartRoutine(LevelFail());
    }
    if (input.GetKeyDown(KeyCode::Space))
        if (CurrenciesHandler* c = CurrenciesHandler::GetInstance())
            c->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
    if (input.GetKeyDown(KeyCode::A))
        if (CurrenciesHandler* c = CurrenciesHandler::GetInstance())
            c->Spawn3DCurrency(100, CurrencyTypes::Coins, platform::Vector3::zero(), false);
    if (input.GetKeyDown(KeyCode::W)) UpdateIncrementalUI();
    if (input.GetKeyDown(KeyCode::Escape)) OnEscape();
    // The speed-up shows while it lasts.
    if (speedBadge) {
        bool fast = Clock::Current().timeScale() > 1;
        if (speedBadge->activeSelf() != fast) speedBadge->SetActive(fast);
    }
    if (input.GetMouseButtonDown(0) && !tapCoolDown) AddSpawnBar(tapBarAddValue);
    UpdateSpawnBar();
    // Gates settling, merging and leaving change the room on the grid, not only the coins.
    if (GateTileFree() != gateTileFree_) UpdateIncrementalUI();
}

void InGameUI::StartLevel() {
    // The battle waits while a shop panel is open over the start screen.
    if (levelStarted || ShopMenu::IsAnyPanelOpen()) return;
    levelStarted = true;
    // Taken from the same clock as finishTime, so the two can be subtracted.
    startTime = Clock::Current().timeAsDouble();
    Show(tapToStartPanel, false);
    if (tutorialBh && tutorialBh->Tutorial) tutorialBh->TutorialState(0);
    if (spawnManager) spawnManager->StartSpawn();
}

// Settles the soldiers only; the result panels come from LevelComplete and LevelFail, which are
// not started here. The two calls get opposite flags: a win passes false to KillAllSoldiers and
// true to WinnerSoldiers.
void InGameUI::GameEnd(bool Win) {
    gameEnded = true;
    if (!spawnManager) return;
    spawnManager->KillAllSoldiers(!Win);
    spawnManager->WinnerSoldiers(Win);
}

void InGameUI::ChooseEmoji(platform::SceneObject* holder) {
    if (!holder || holder->transform().childCount() == 0) return;
    platform::Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i)
        t.GetChild(i).sceneObject().SetActive(false);
    // The upper bound is excluded, so with 3 children the draw is 0, 1 or 2. The early return
    // above keeps an empty holder from reaching the draw.
    t.GetChild(platform::Random::Current().Range(0, t.childCount())).sceneObject().SetActive(true);
}

platform::Routine InGameUI::LevelComplete() {
    // Sent before Load raises the displayed level, so the event carries the number of the level
    // just played.
    SendLevelEvents(1);
    ChooseEmoji(happyEmojisHolder.Get());
    // The first outcome to arrive fixes result and finishTime; a later call of either routine
    // leaves both as they are.
    if (!levelFinished) {
        result = 1;
        finishTime = Clock::Current().timeAsDouble();
    }
    levelFinished = true;
    co_await platform::WaitForSeconds{3.0f};
    DisableUIObjs();
    Show(confettiRain, true);
    Show(levelCompletePanel, true);
    StartRoutine(ArmResultButton(nextButton));
    if (audioManager) audioManager->Play(AudioNames::levelComplete);
    StartRoutine(GeneratePrizeMoney());
}

platform::Routine InGameUI::LevelFail() {
    SendLevelEvents(2);
    ChooseEmoji(sadEmojisHolder.Get());
    if (!levelFinished) {
        result = 2;
        finishTime = Clock::Current().timeAsDouble();
    }
    levelFinished = true;
    co_await platform::WaitForSeconds{0.2f};
    DisableUIObjs();
    Show(levelFailPanel, true);
    StartRoutine(ArmResultButton(retryButton));
    if (audioManager) audioManager->Play(AudioNames::levelFail);
}

// The bar is tapped fast up to a battle's very end: a result panel's button takes presses only a moment
// after the panel came up, so a tap meant for the battle does not skip a result the player has not seen.
platform::Routine InGameUI::ArmResultButton(platform::Ref<platform::Button> button) {
    if (!button) co_return;
    button->SetInteractable(false);
    // Measured in real time, so a sped-up battle clock does not shorten the delay. The button is
    // tested again afterwards because it may have been destroyed during the wait.
    co_await platform::WaitForSecondsRealtime{kResultButtonDelay};
    if (button) button->SetInteractable(true);
}

void InGameUI::DisableUIObjs() {
    Show(pauseButton, false);
    Show(levelIndicator, false);
    if (progressSlider) progressSlider->sceneObject().SetActive(false);
}

platform::Routine InGameUI::GeneratePrizeMoney() {
    const int prize = levelEndPrizeMoney;
    if (prizeMoneyText) prizeMoneyText->text = "0";
    co_await platform::WaitForSeconds{0.7f};
    float t = 0;
    bool burst = false;
    while (true) {
        // Tested before the branch on t, so a long frame that takes t from 0 past 1 still starts
        // the coins, and burst keeps them from starting twice.
        if (!burst && t > 0.5f) {
            StartRoutine(CreateMoney());
            burst = true;
        }
        if (t < 1) {
            float u = std::clamp(t, 0.0f, 1.0f);
            if (prizeMoneyText)
                prizeMoneyText->text = "+" + std::to_string(static_cast<int>(static_cast<float>(prize) * u));
            // t grows by 5 per second, so the count takes 0.2 s of game time: a prize of 50 reads
            // "+25" when t is 0.5.
            t += 5 * Clock::Current().deltaTime();
            co_await platform::WaitForNextFrame{};
        } else {
            if (!burst) {
                StartRoutine(CreateMoney());
                burst = true;
            }
            // While counting, u stays below 1 and the cast drops fractions, so the exact prize has
            // to be written here.
            if (prizeMoneyText) prizeMoneyText->text = "+" + std::to_string(prize);
            co_await platform::WaitForSeconds{0.25f};
            co_return;
        }
    }
}

platform::Routine InGameUI::CreateMoney() {
    // The coins burst from the prize's row on the win panel: its middle on the screen, an interface point.
    platform::Vector3 from;
    if (prizeMoneyText && prizeMoneyText->transform().parent())
        if (auto* row = platform::RectLayout::Find(prizeMoneyText->transform().parent()->sceneObject())) {
            platform::Vector2 middle = row->screenRect().center();
            from = {middle.x, middle.y, 0};
        }
    const int count = std::min(levelEndPrizeMoney, maxLevelPrizeIconCount);
    for (int i = 0; i < count; ++i) {
        // The amount passed is 0, so these coins are for show and add nothing to the balance.
        if (CurrenciesHandler* c = CurrenciesHandler::GetInstance())
            c->Spawn2DCurrency(0, CurrencyTypes::Coins, from, true, false);
        // Pauses after the first coin and every fifth one after it, so the burst is spread over
        // several moments: 12 coins pause after numbers 0, 5 and 10.
        if (i % 5 == 0) co_await platform::WaitForSeconds{platform::Random::Current().Range(0.0f, 0.025f)};
    }
}

platform::Routine InGameUI::HandlePercentage(float percentage) {
    co_await platform::WaitForSeconds{0.25f};
    float t = 0, v = 0;
    // t runs in seconds, so the bar takes one second to fill whatever the target. With percentage
    // 0.6, half a second in shows "%30" and puts the slider at 0.3. A target of 0 skips the loop
    // and leaves the text and slider untouched.
    while (v < percentage) {
        float u = std::clamp(t, 0.0f, 1.0f);
        if (completedPercentageText)
            completedPercentageText->text =
                "%" + std::to_string(platform::Mathf::RoundToInt(percentage * 100 * u));
        v = percentage * u;
        if (percentage > 99 && completedPercentageText) completedPercentageText->text = "%100";
        if (progressSlider) progressSlider->SetValue(u * percentage);
        t += Clock::Current().deltaTime();
        co_await platform::WaitForNextFrame{};
    }
}

void InGameUI::LoadNextLevel() {
    // The flag is shared with RestartLevel, so once either transition is under way, presses of
    // both buttons are ignored.
    if (isLoading) return;
    loadRoutine_ = StartRoutine(Load());
}

platform::Routine InGameUI::Load() {
    isLoading = true;
    SetTimeScale(1);
    if (audioManager) audioManager->Play("buttonClick");
    const int index = scene().buildIndex();
    // The last level scene wraps to the first: with 10 levels, scene 3 leads to 4 and scene 10 to
    // 1.
    int next = index >= levelCountOfGame ? 1 : index + 1;
    {
        // The displayed level and the level scene move on together, before the transition.
        auto progress = SaveLoadManager::Group();
        SaveLoadManager::IncrementalLevelZero();
        SaveLoadManager::IncreaseFakeLevel();
        SaveLoadManager::SetLastPlayedLevel(next);
        // The scene loaded has to be the one the store names, because Start compares the two and
        // would load the stored one instead. A failed commit therefore stays on the current index.
        if (!progress.Commit()) {
            platform::Log::Error("InGameUI: moving on to level scene " + std::to_string(next) +
                                 " could not be stored; this level is played again");
            next = index;
        }
    }
    if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
    co_await platform::WaitForSecondsRealtime{0.5f};
    platform::SceneManager::Current().LoadScene(next);
}

void InGameUI::RestartLevel() {
    if (isLoading) return;
    loadRoutine_ = StartRoutine(Restart());
}

platform::Routine InGameUI::Restart() {
    isLoading = true;
    // Must come before the wait below, which runs on scaled time: at scale 0 it would never end,
    // and at a higher scale it would cut the transition short.
    SetTimeScale(1);
    if (audioManager) audioManager->Play("buttonClick");
    if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
    co_await platform::WaitForSeconds{1.0f};
    // Stores no progress, so the stored level still names this scene when it starts again.
    platform::SceneManager::Current().LoadScene(scene().buildIndex());
}

void InGameUI::RescaleCanvas() {
    auto* scaler = GetComponent<platform::CanvasScaler>();
    if (!scaler) return;
    // Height over width, cast to float because whole-number division would turn 1920 / 1080 into
    // 1. That screen gives about 1.78 and takes the middle size; 2048 by 1536 gives 1.33 and takes
    // the widest, and 2400 by 1080 gives 2.22 and takes the last.
    float r = static_cast<float>(platform::Screen::height()) / static_cast<float>(platform::Screen::width());
    if (r < 1.6f)
        scaler->referenceResolution = {4100, 1440};
    else if (r < 1.95f)
        scaler->referenceResolution = {3000, 1440};
    else
        scaler->referenceResolution = {2560, 1440};
}

// Takes 0 for a start, 1 for a win and 2 for a loss, and ignores other ids. The number reported is
// the displayed level, not the scene index, which starts over after the last scene.
void InGameUI::SendLevelEvents(int id) {
    platform::AnalyticsService& analytics = platform::AnalyticsService::Current();
    int level = SaveLoadManager::GetFakeLevel();
    switch (id) {
    case 0:
        analytics.LevelStarted(level);
        break;
    case 1:
        analytics.LevelCompleted(level);
        break;
    case 2:
        analytics.LevelFailed(level);
        break;
    default:
        break;
    }
}

void InGameUI::SendCustomEvent(const std::string& eventName, int parameter) {
    platform::AnalyticsService::Current().Event(eventName, parameter);
}

void InGameUI::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(levelStarted);
    hash.Add(levelFinished);
    hash.Add(isLoading);
    // Tells a win (1) from a loss (2), which levelFinished alone cannot, being true after both.
    hash.Add(result);
    hash.Add(gameEnded);
    AddControlsToStateHash(hash);
}

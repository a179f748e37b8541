#pragma once
#include "platform/anim/AnimController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AudioManager;
class SpawnManager;
class TutorialBehaviour;
class TileManager;

// The level's interface and the life of the level: start-up against the stored level, the first tap,
// the result sequences with the prize counter, next level and replay, analytics events and debug keys.
class InGameUI : public platform::Behaviour {
public:
    // Authored.
    int levelCountOfGame = 0;
    int levelEndPrizeMoney = 0;
    platform::Ref<platform::SceneObject> levelIndicator;
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::SceneObject> tapToStartPanel;
    platform::Ref<platform::SceneObject> pauseButton;
    platform::Ref<platform::SceneObject> levelCompletePanel;
    platform::Ref<platform::SceneObject> confettiRain;
    platform::Ref<platform::SceneObject> happyEmojisHolder;
    platform::Ref<platform::TextLabel> prizeMoneyText;
    platform::Ref<platform::TextLabel> completedPercentageText;
    platform::Ref<platform::SceneObject> levelFailPanel;
    platform::Ref<platform::SceneObject> sadEmojisHolder;
    platform::Ref<platform::AnimController> transitionCircleAnim;
    platform::Ref<platform::Slider> progressSlider;
    bool levelFinished = false;
    bool levelStarted = false;
    int maxLevelPrizeIconCount = 0;
    platform::Ref<AudioManager> audioManager;
    platform::Ref<platform::Camera> UICam;
    platform::Ref<SpawnManager> spawnManager;
    platform::Ref<TutorialBehaviour> tutorialBh;
    platform::Ref<TileManager> tileManager;
    bool isLoading = false;

    // ---- Spawn bar and incremental upgrades (InGameUISpawnBar.cpp) ----
    // One upgrade button.
    struct Incremental {
        platform::Ref<platform::Button> increnmentalButton; // its object's AnimController has "pop"
        platform::Ref<platform::TextLabel> priceText;
        int price = 0;
        platform::Ref<platform::TextLabel> levelText;
        platform::Ref<platform::SceneObject> disableCover;
    };
    // Authored.
    std::vector<int> incrementalPrices; // entry L: the base price of buying level L + 1
    // Beyond the list's end each level costs this many times the one before (the uncapped upgrades).
    float incrementalPriceGrowth = 1.25f;
    platform::Template Multiplier;
    platform::Ref<platform::SceneObject> UpgradeButtons;
    std::array<platform::Ref<platform::SceneObject>, 2> IncrementalsButtonIcons;
    std::array<platform::Template, 2> UpgradeParticles;
    platform::Ref<platform::SceneObject> playerTower;
    platform::Ref<platform::SceneObject> tapBarDisableCover;
    platform::Ref<platform::SceneObject> tapBarHint; // the bar's own label, hidden while the cover shows
    platform::Ref<platform::Slider> tapBarSlider;
    platform::Ref<platform::AnimController> tapBarAnimator;
    float tapBarAddValue = 0;
    std::vector<Incremental> IncrementalObj;
    // State.
    float updateValue = 0;
    bool doorCd = false;
    bool tapCoolDown = false;
    platform::Ref<platform::SceneObject> tempDoor;

    void AddSpawnBar(float value);
    void UpdateSpawnBar();
    void ChangeBar(bool value);
    platform::Routine WaitCd();
    platform::Routine WaitDoorCd();
    void UpdateIncrementalUI();
    void BuyIncremental(int id);
    void UpgradeButtonsOpen();
    void UpgradeButtonClose();
    // The base price at upgrade level L: the list's entry, and past its end the growth rule.
    int64_t IncrementalPrice(int level) const;

    // ---- Pause and settings (InGameUISettings.cpp) ----
    // Authored.
    platform::Ref<platform::SceneObject> pausePanel;
    platform::Ref<platform::Image> soundIcon;
    platform::Sprite soundOnSprite, soundOffSprite;
    platform::Ref<platform::Slider> volumeSlider;
    platform::Ref<platform::Image> hapticHandleImage, hapticFillImage;
    platform::Ref<platform::Image> notificationHandleImage, notificationFillImage;
    platform::Sprite fillToggleOnSprite, fillToggleOffSprite;
    platform::Sprite handleToggleOnSprite, handleToggleOffSprite;
    // State.
    bool hapticIsOn = false;
    bool notificationIsOn = false;
    int timescalePressCount = 0;
    platform::Ref<platform::SceneObject> speedBadge; // authored: shown while the game runs faster than 1x

    void PauseGame();
    void ResumeGame();
    void ClosePausePanel();
    void IncreaseTimeScale();
    void HandleSoundandHapticStates();
    void HandleVolume();
    void ToggleHaptic();
    void ToggleNotification();
    // Desktop habits: Escape closes the open shop panel, or else opens and closes the pause panel; a
    // running battle pauses, its panel shown, when the window loses the focus.
    void OnEscape();
    bool Paused() const;
    void OnApplicationPause(bool paused) override;
    // Plays "pickup" when the coin balance grows, and refreshes the upgrade buttons on every change.
    void ListenToCoins();

    void Start() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void StartLevel();
    void GameEnd(bool Win);
    platform::Routine LevelComplete();
    platform::Routine LevelFail();
    platform::Routine GeneratePrizeMoney();
    platform::Routine CreateMoney();
    // Authored: the result panels' buttons, which take presses kResultButtonDelay real seconds after
    // their panel came up.
    platform::Ref<platform::Button> nextButton, retryButton;
    static constexpr float kResultButtonDelay = 0.8f;
    platform::Routine ArmResultButton(platform::Ref<platform::Button> button);
    platform::Routine HandlePercentage(float percentage);
    void DisableUIObjs();
    void LoadNextLevel();
    platform::Routine Load();
    void RestartLevel();
    platform::Routine Restart();
    void RescaleCanvas();
    void SendLevelEvents(int id);
    static void SendCustomEvent(const std::string& eventName, int parameter);

    // What the run reports: scaled time of the first tap and of the result, the result (1 win, 2 fail),
    // whether the soldiers were settled.
    double startTime = -1, finishTime = -1;
    int result = 0;
    bool gameEnded = false;

    // The coins a first battle with the tutorial still due starts with, and the name of the stored
    // flag (under "_tutorial") that they were given.
    static constexpr int64_t kTutorialCoins = 30;
    static constexpr const char* kTutorialCoinsKey = "Coins";

private:
    void GrantTutorialCoins();
    void ChooseEmoji(platform::SceneObject* holder);
    void DrawToggle(platform::Image* fill, platform::Image* handle, bool on) const;
    void AddControlsToStateHash(platform::StateHasher& hash) const;
    void ShowSoundIcon();
    platform::RoutineHandle loadRoutine_;
    platform::RoutineHandle barCdRoutine_, doorCdRoutine_;
    int64_t lastCoins_ = -1;
    bool gateTileFree_ = true; // the tile grid had room for a new gate when the buttons were last drawn
    bool GateTileFree() const;
};

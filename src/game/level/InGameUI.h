#pragma once
#include "platform/anim/AnimController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <string>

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

    // Spawn bar (the spawn bar's change fills these in).
    float tapBarAddValue = 0;
    bool tapCoolDown = false;
    // Settings (the settings' change fills these in).
    platform::Ref<platform::Slider> soundSlider;

    void Start() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void StartLevel();
    void GameEnd(bool Win);
    platform::Routine LevelComplete();
    platform::Routine LevelFail();
    platform::Routine GeneratePrizeMoney();
    platform::Routine CreateMoney();
    platform::Routine HandlePercentage(float percentage);
    void DisableUIObjs();
    void LoadNextLevel();
    platform::Routine Load();
    void RestartLevel();
    platform::Routine Restart();
    void RescaleCanvas();
    void SendLevelEvents(int id);
    static void SendCustomEvent(const std::string& eventName, int parameter);

    // Calls into the spawn bar, upgrades and settings; minimal until those land.
    void AddSpawnBar(float value);
    void UpdateSpawnBar();
    void UpdateIncrementalUI();
    void HandleVolume();
    void HandleSoundandHapticStates();

    // What the run reports: scaled time of the first tap and of the result, the result (1 win, 2 fail),
    // whether the soldiers were settled.
    double startTime = -1, finishTime = -1;
    int result = 0;
    bool gameEnded = false;

private:
    void ChooseEmoji(platform::SceneObject* holder);
    platform::RoutineHandle loadRoutine_;
};

#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include <algorithm>
#include <optional>
#include <vector>

class SoldierBehaviour;
class InGameUI;
class SpawnerAnimatorController;

// Creates the soldiers of both sides: the player's steady stream, the enemy spawner with its tiers, lane
// positions away from recent ones, the strength totals ("power") of the sides and the end of the battle.
// Side convention everywhere: true is the player's side, false the enemy's.
class SpawnManager : public platform::Behaviour {
public:
    // Authored.
    std::vector<platform::Ref<platform::SceneObject>> Bases; // [0] the player's, [1] the enemy's
    platform::Template SoldierTemplate;
    platform::Template EnemySoldierTemplate;
    std::vector<platform::Template> SkillTemplates;
    platform::Ref<platform::SceneObject> PlayerSoldierParent;
    platform::Ref<platform::SceneObject> EnemySoldierParent;
    // Set by the level; without them each follows the scene number as the rules give it:
    // how many seconds sooner the enemy's tiers come (TierShiftFor); the player's lead in soldiers past
    // which the enemy catches up (kCatchUpLead); how far the power lead at which the catch-up raises the
    // enemy's weakest kind is lowered (CatchUpShiftFor); the enemy's power lead past which it sends nothing
    // (BrakeLeadFor); its waits between two soldiers of a group and between groups (SoldierWaitFor,
    // GroupWaitFor).
    std::optional<float> tierShift;
    std::optional<int> catchUpLead, catchUpShift, brakeLead;
    std::optional<float> soldierWait, groupWait;

    float gameTime = 0;
    int soldierLevelValue = 1;
    int playerPower = 0, enemyPower = 0;
    platform::Ref<SpawnerAnimatorController> spawner_Animator_Controller;
    platform::Ref<InGameUI> gameUI;
    std::vector<platform::Ref<platform::SceneObject>> towers;
    platform::Ref<platform::SceneObject> playerTower, enemyTower;
    std::vector<platform::Ref<platform::AnimController>> BasesAnim;
    platform::Vector3 firstDirection;
    std::vector<float> playerPoseData, enemyPoseData;
    platform::RoutineHandle spawnRoutine, spawnRoutine2;
    float firstPoseX = 0;
    float spawnRate = 0;
    // The player's stream never waits less than this between two soldiers.
    static constexpr float kShortestSpawnWait = 1.0f;
    bool spawnPowerfulEnemy = false;
    bool spawn = false;
    int currentLvl = 0;
    int countValue = 0;
    platform::Ref<SoldierBehaviour> NewSoldier;

    // The battle's tally for the run's report: soldiers created and killed per side (lane and child
    // soldiers; tower guards are not counted).
    int spawnedPlayer = 0, spawnedEnemy = 0, killedPlayer = 0, killedEnemy = 0;

    void Start() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void StartSpawn();
    void SpawnSoldier(int SoldierIndex, bool side);
    void SpawnSoldierOnBar();
    void SpawnSoldierChild(int SoldierIndex, SoldierBehaviour* parent);
    void UpdateSpawnRate();
    void KillAllSoldiers(bool side);
    void WinnerSoldiers(bool side);
    void ChangePlayerPower(int value) { playerPower += value; }
    void ChangeEnemyPower(int value) { enemyPower += value; }
    void SetFirstPose(bool side);
    void DataControl(bool side);
    void SpawnSkill(int SkillIndex, bool side);
    platform::Vector3 CalculateBombPose(bool side);
    platform::SceneObject* GetPlayerSoldiers() { return PlayerSoldierParent.Get(); }
    platform::Routine SpawnLoop();
    platform::Routine EnemySpawner();

    // The index a side's request for `index` creates (the enemy's 3 to 6 become 7 to 10).
    static int RemapIndex(int index, bool side) {
        return !side && index >= 3 && index <= 6 ? index + 4 : index;
    }
    // The enemy's top tier at battle time t with the tier table shifted `shift` seconds sooner (0: a time
    // between the rows, where the tier so far holds).
    static int TierAt(float t, float shift);
    // The rules' values in the scene of build index level.
    static float TierShiftFor(int level) { return 5.0f * static_cast<float>(level); }
    static int CatchUpShiftFor(int level) { return 2 * level; }
    static int BrakeLeadFor(int level) { return 10 * level + 20; }
    static constexpr int kCatchUpLead = 4;
    // Past the fifth scene the rules' waits run out; they are held at workable floors.
    static float SoldierWaitFor(int level) {
        return std::max(0.15f, 0.75f - 0.1f * static_cast<float>(level));
    }
    static float GroupWaitFor(int level) { return std::max(1.5f, 5.0f - 0.25f * static_cast<float>(level)); }
    // Called by a soldier that dies, for the tally.
    void NoteDeath(bool side) { ++(side ? killedPlayer : killedEnemy); }

private:
    float DrawPoseX();
    int LivingSoldiers(bool side) const;
    bool finished() const;
};

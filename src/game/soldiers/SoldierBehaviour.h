#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include <vector>

class SoldierMovement;
class SoldierAttackControl;
class SoldierAnimatorController;
class SoldierCombat;
class SoldierType;
class SoldierRagdoll;
class SoldierHeadParticleController;
class SpawnManager;
class TowerBehaviour;
class InGameUI;

// The hub of one soldier: its kind, side and role, the configuration of its companions, the attack cycle
// against what target acquisition hands it, hits and status effects, power bookkeeping and death.
class SoldierBehaviour : public platform::Behaviour {
public:
    // Authored.
    platform::Template spawnParticle;
    platform::Template levelUpParticle;
    platform::Ref<platform::AnimController> expSliderAnim;
    platform::Ref<platform::Slider> expSlider;
    float sliderSpeed = 0;
    std::vector<int> neededExp;

    bool isDead = false;
    bool Mechanized = false;
    int soldierIndex = 0;
    std::vector<platform::Ref<SoldierBehaviour>> enemy_Behaviours;
    std::vector<platform::Ref<SoldierBehaviour>> childSoldiers;
    platform::Ref<SoldierMovement> soldier_Movement;
    platform::Ref<SoldierAttackControl> soldier_AttackControl;
    platform::Ref<SoldierAnimatorController> soldier_AnimatorController;
    platform::Ref<SoldierCombat> soldier_Combat;
    platform::Ref<SoldierType> soldier_Type;
    platform::Ref<SoldierRagdoll> soldier_Ragdoll;
    platform::Ref<SoldierHeadParticleController> soldier_HeadParticle;
    platform::Ref<SpawnManager> soldierSpawner;
    platform::Ref<SoldierBehaviour> enemy_Behaviour;
    platform::Ref<TowerBehaviour> tower_Behaviour;
    platform::RoutineHandle InvokeWait;
    // Set while an attack routine runs or its shot waits for the animation's event; empty otherwise.
    platform::RoutineHandle AttackRoutine;
    platform::RoutineHandle barLoad;
    platform::Ref<platform::AnimController> soldierParentAnim;
    float attackPower = 0;
    float attackValue = 0;
    float powerValue = 0, nextLevelPower = 0;
    int powerLevel = 0;
    float virtualPowerValue = 0, virtualNextLevelPower = 0, virtualPowerLevel = 0;
    bool soldier_Side = false;
    bool towerSoldier = true;
    bool childSoldier = false;
    platform::Ref<InGameUI> gameUI;
    bool isAttacking = false;
    float _delay = 0;

    void Start() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    // Creation.
    void CreateSoldier(int Index, bool side, float poseX, platform::Vector3 direction, SpawnManager* spawner);
    void CreateSoldierChild(int Index, bool side, SpawnManager* spawner);
    void CreateTowerSoldier();
    void StartGame();

    // Progression (SoldierProgression.cpp): child soldiers from Plus gates, experience from Power gates,
    // the bar over the head, and level-ups along the ladder 0, 1, 2, 7, 8, 9.
    void AddSoldier(int count);
    void AddChildList(SoldierBehaviour* soldier);
    void UpgradeSoldier(int level);
    // The last kind of the level ladder 0, 1, 2, 7, 8, 9.
    static constexpr int kTopOfLadder = 9;
    void LevelUpSoldier(int Index);
    platform::Routine FillExpBar();
    void UpdateExpUI();
    void AddProgressionToStateHash(platform::StateHasher& hash) const;

    // Combat.
    void AttackSoldierTrigger(SoldierBehaviour* enemy);
    void AttackTowerTrigger(TowerBehaviour* enemyTower);
    // A rocket launcher that another AttackSoldierTrigger would leave as it is until the next frame: it
    // attacks, its list of targets is full or it has a tower, and this frame's stop is scheduled.
    bool RocketTriggersSettled() const;
    void AttackEnd();
    void Attack(float AttackPower, float AttackValue);
    void Defence(float AttackPower, float AttackValue);
    void BombEffect(int BombIndex, float bombDamage);
    void Poisoned(float d);
    void PoisonEffect(bool v);
    void Stun(bool v, float d);
    void ShieldBroke(float d);
    void SetTrench(bool value);
    void HitEffect();
    void Dead();

    void AddBuff(float attack, float defence);
    void RemoveBuff(float attack, float defence);
    void SetHeadParticle(const std::string& Tag);
    bool GetAttack() const;
    bool GetTowerSoldier() const { return towerSoldier; }
    int GetSoldierIndex() const { return soldierIndex; }
    bool IsChildSoldier() const { return childSoldier; }

    // The worth of a soldier of this index in its side's power total.
    static int PowerOf(int index) { return 2 * index + 2; }

private:
    void FindCompanions();
    void KindSetUp(int Index, bool atCreation);
    // A child's or a levelled-up soldier's movement taken up again as the kind `index` of `side`.
    void RestartMovementAs(int index, bool side);
    // The kind's combat values, and the attack figures the soldier reads from them.
    void TakeCombatValues(int index, bool side);
    void RocketRangeDelay();
    platform::Routine AttackSoldierEnum();
    platform::Routine WaitPoison();
    platform::Routine WaitStun();
    void ShootAt(SoldierBehaviour& enemy, float AttackPower, float AttackValue, bool turn);
    void CloseScripts();
    platform::SceneObject* Muzzle() const;
    // The frame whose sightings scheduled the pending stop: one stop serves every enemy a frame's look
    // finds, since they would all come due together.
    int64_t rocketStopFrame_ = -1;
};

#pragma once
#include "platform/anim/AnimController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include <optional>
#include <vector>

class SoldierBehaviour;
class TowerBehaviour;

// A soldier's fighting numbers and weapons: the kind's values, health and health bar, hit and death
// effects, muzzle effects, grenades, rockets, tank shells and carrier shots.
class SoldierCombat : public platform::Component {
public:
    // Authored.
    platform::Template DamageParticle, GunParticle, GunParticle2, GrenadeGunParticle, BloodParticle,
        SparkParticle;
    platform::Ref<platform::SceneObject> healtCanvas;
    platform::Template rocketLauncherAmmo, tankRocketLauncherAmmo, apcAmmo, grenade;
    std::vector<platform::Ref<platform::SceneObject>> FirethrowerParticles;
    std::vector<float> damageValues, defenceValues, healthValues, attackValues, attackDelays;
    platform::Ref<platform::AnimController> gunAnim;
    // The fill of the health bar (shows health over full health).
    platform::Ref<platform::Image> healthFill;
    // What the level takes off a kind's health and attack when the values are set after the soldier's
    // start (a level-up, a tower's guard); without them the loss follows the scene number (4 health and 1
    // attack a level past the first).
    std::optional<float> levelUpHealthLoss, levelUpAttackLoss;

    float maxHealth = 0;
    float healthValue = 0;
    float attackValue = 0;
    float damageValue = 0;
    float defenceValue = 0;
    platform::Ref<SoldierBehaviour> soldier_Behaviour;
    int level = 0;
    bool inTrench = false;

    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void SetValues(int soldierIndex, bool side);
    void AttackEnemy();
    void CalculateHealth(float EnemyAttackValue);
    void SetHealthBar();
    void DefenceAttack(float EnemyDamage, float EnemyAttackValue);
    void DefenceSkill(float SkillAttackValue);
    void GunEffect(platform::SceneObject* GunParticlePose);
    void GrenadeAttack(SoldierBehaviour* enemy, platform::SceneObject* grenadePos);
    void RocketLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower, float attackValue,
                      platform::SceneObject* GunParticlePose);
    void TankRocketLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower,
                          float attackValue, platform::SceneObject* GunParticlePose);
    void ApcAmmoLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower, float attackValue,
                       platform::SceneObject* GunParticlePose);
    void FlamethrowerEffectSet(bool Open);
    int GetDamege() const { return static_cast<int>(damageValue); }
    float GetAttackPower() const { return damageValue; }
    float GetAttackValue() const { return attackValue; }
    void BuffDebuff(float Attack, float Defence);
    void ChangeDamageDefence(float Damage, float Defence);
    void SetTrench(bool value) { inTrench = value; }
    void Dead();
    // The rule's losses in the scene of build index level (level 0: a soldier not started yet gains).
    static float HealthLossFor(int level) { return 4.0f * static_cast<float>(level - 1); }
    static float AttackLossFor(int level) { return static_cast<float>(level - 1); }

private:
    void Launch(const platform::Template& ammo, SoldierBehaviour* enemy, TowerBehaviour* tower,
                float attackPower, float attackValue, platform::Vector3 at, platform::Quaternion rotation);
    void Effect(const platform::Template& t, platform::Vector3 at, float scale = 1);
    int Index() const;
};

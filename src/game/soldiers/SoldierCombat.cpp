/*
 * Turns a soldier's index into fighting numbers, takes hits off its health and fires its weapons.
 * SetValues fills the numbers from tables, and AttackEnemy hands two of them to the hub,
 * SoldierBehaviour. An incoming hit goes through CalculateHealth and then SetHealthBar, in that
 * order, because the second reads the health the first has left and either shows a wound or
 * reports the death to the hub. The launch methods place a projectile at a muzzle object and give
 * it its target.
 */
#include "game/soldiers/SoldierCombat.h"
#include "game/battlefield/GrenadeBehaviour.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Random.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using platform::Quaternion;
using platform::Vector3;

namespace {
// An index outside the table gives 0, so a kind missing from a short table gets no value instead
// of a read past the end.
float At(const std::vector<float>& table, int i) {
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0.0f;
}
int R(int a, int b) {
    return platform::Random::Current().Range(a, b);
}
} // namespace

// The reference is filled in Start; before that the hub is looked up on the object, and without
// one the index counts as 0.
int SoldierCombat::Index() const {
    return soldier_Behaviour
               ? soldier_Behaviour->soldierIndex
               : (GetComponent<SoldierBehaviour>() ? GetComponent<SoldierBehaviour>()->soldierIndex : 0);
}

void SoldierCombat::Start() {
    soldier_Behaviour = GetComponent<SoldierBehaviour>();
    if (soldier_Behaviour && soldier_Behaviour->Mechanized && healtCanvas) {
        platform::Transform& t = healtCanvas->transform();
        t.SetPosition(t.position() + Vector3{0, 2, 0});
    }
    // From here on SetValues treats the soldier as started, provided the build index is above 0.
    level = scene().buildIndex();
}

void SoldierCombat::SetValues(int soldierIndex, bool /*side*/) {
    damageValue = At(damageValues, soldierIndex);
    defenceValue = At(defenceValues, soldierIndex);
    // A soldier is created before its start, while level is 0; the level's own losses apply from then on.
    const bool started = level > 0;
    // At level 3 without authored losses this takes 4 * 2 = 8 off health and 2 off attack. At
    // level 0 the formulas give -4 and -1, which adds 4 health and 1 attack.
    const float healthLoss = started && levelUpHealthLoss ? *levelUpHealthLoss : HealthLossFor(level);
    const float attackLoss = started && levelUpAttackLoss ? *levelUpAttackLoss : AttackLossFor(level);
    // Health is refilled to the new maximum, so setting the values again also heals. Buffs added
    // to damage and defence before are overwritten.
    healthValue = maxHealth = At(healthValues, soldierIndex) - healthLoss;
    attackValue = At(attackValues, soldierIndex) - attackLoss;
    if (healthFill) healthFill->SetFillAmount(1);
}

void SoldierCombat::AttackEnemy() {
    if (soldier_Behaviour) soldier_Behaviour->Attack(damageValue, attackValue);
}

void SoldierCombat::CalculateHealth(float EnemyAttackValue) {
    healthValue -= EnemyAttackValue;
    if (healtCanvas) healtCanvas->SetActive(healthValue != maxHealth);
    // Health may have dropped below 0, so the fill is held at 0; a maximum of 0 skips the
    // division. 30 of 40 health fills 0.75.
    if (healthFill && maxHealth > 0)
        healthFill->SetFillAmount(healthValue > 0 ? healthValue / maxHealth : 0.0f);
}

void SoldierCombat::Effect(const platform::Template& t, Vector3 at, float scale) {
    if (!t) return;
    platform::SceneObject& o = platform::EffectPool::Of(scene()).Spawn(t, at, t.rotation());
    // A scale of 1 leaves the spawned object's own scale alone; another scale replaces it.
    if (scale != 1) o.transform().SetLocalScale(Vector3::one() * scale);
}

void SoldierCombat::SetHealthBar() {
    SoldierBehaviour* hub = soldier_Behaviour ? soldier_Behaviour.Get() : GetComponent<SoldierBehaviour>();
    Vector3 p = transform().position();
    // Indices up to 6 bleed, higher ones throw sparks.
    bool foot = Index() <= 6;
    if (healthValue > 0) {
        if (hub) hub->HitEffect();
        if (foot)
            Effect(BloodParticle, {p.x + static_cast<float>(R(-40, 40)) / 100,
                                   p.y + static_cast<float>(R(-20, 20)) / 10, p.z});
        else
            Effect(
                SparkParticle,
                {p.x + static_cast<float>(R(-80, 80)) / 100, p.y + static_cast<float>(R(-80, 80)) / 10, p.z},
                2);
        return;
    }
    // Overkill is cleared before the hub hears of the death, so code reading the health from there
    // on finds 0 and no negative number.
    healthValue = 0;
    if (hub) hub->Dead();
    int a = R(-40, 40), b = R(-20, 20);
    if (foot)
        Effect(BloodParticle, {p.x, p.y + 1, p.z});
    else
        Effect(SparkParticle, {p.x, p.y + 1, p.z}, 5);
    Effect(DamageParticle, {p.x + static_cast<float>(a) / 100, p.y + static_cast<float>(b) / 10, p.z});
}

void SoldierCombat::DefenceAttack(float /*EnemyDamage*/, float EnemyAttackValue) {
    // A trench divides the hit by 1.5, so 15 arrives as 10. DefenceSkill skips this cover.
    CalculateHealth(inTrench ? EnemyAttackValue / 1.5f : EnemyAttackValue);
    SetHealthBar();
}

void SoldierCombat::DefenceSkill(float SkillAttackValue) {
    CalculateHealth(SkillAttackValue);
    SetHealthBar();
}

void SoldierCombat::GunEffect(platform::SceneObject* pose) {
    // Trigger and sound come before the muzzle check, so a soldier without a muzzle object still
    // plays both but shows no flash.
    if (gunAnim) gunAnim->SetTrigger("Shout");
    AudioManager::PlayCue(AudioNames::shot);
    if (!pose) return;
    int i = Index();
    const platform::Template& t = i == 5 ? GrenadeGunParticle : i == 8 ? GunParticle2 : GunParticle;
    if (t)
        platform::EffectPool::Of(scene()).Spawn(t, pose->transform().position(),
                                                pose->transform().rotation());
}

void SoldierCombat::GrenadeAttack(SoldierBehaviour* enemy, platform::SceneObject* grenadePos) {
    if (!grenadePos) return;
    AudioManager::PlayCue(AudioNames::grenade);
    Vector3 at = grenadePos->transform().position();
    Skill::GrenadeBehaviour* g = nullptr;
    if (grenade)
        g = grenade.Instantiate(scene(), at, Quaternion::identity()).GetComponent<Skill::GrenadeBehaviour>();
    if (GrenadeGunParticle)
        platform::EffectPool::Of(scene()).Spawn(GrenadeGunParticle, at, grenadePos->transform().rotation());
    // g is null when there is no grenade template or its object carries no GrenadeBehaviour; the
    // sound and flash have played all the same.
    if (g) g->MoveToEnemy(enemy);
}

void SoldierCombat::Launch(const platform::Template& ammo, SoldierBehaviour* enemy, TowerBehaviour* tower,
                           float attackPower, float attackValue_, Vector3 at, Quaternion rotation) {
    if (!ammo) return;
    AudioManager::PlayCue(AudioNames::launch);
    auto* rocket = ammo.Instantiate(scene(), at, rotation).GetComponent<RocketAmmo>();
    if (!rocket) return;
    // An enemy wins over a tower when both are given. With neither, the projectile exists but gets
    // no start call, so a caller has to pass a target.
    if (enemy)
        rocket->StartRocketLaunchEnemy(enemy->sceneObject(), enemy, attackPower, attackValue_);
    else if (tower)
        rocket->StartRocketLaunchTower(tower->sceneObject(), tower, attackPower, attackValue_);
}

void SoldierCombat::RocketLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower,
                                 float attackValue_, platform::SceneObject* pose) {
    if (!pose) return;
    // The start is scattered by up to 1 unit in x and y, so successive rockets need not share one
    // point. Tank and carrier shots leave from the exact muzzle position.
    Vector3 at = pose->transform().position() +
                 Vector3{static_cast<float>(R(-10, 10)) / 10, static_cast<float>(R(-10, 10)) / 10, 0};
    Launch(rocketLauncherAmmo, enemy, tower, attackPower, attackValue_, at, pose->transform().rotation());
}

void SoldierCombat::TankRocketLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower,
                                     float attackValue_, platform::SceneObject* pose) {
    if (!pose) return;
    Launch(tankRocketLauncherAmmo, enemy, tower, attackPower, attackValue_, pose->transform().position(),
           pose->transform().rotation());
}

void SoldierCombat::ApcAmmoLaunch(SoldierBehaviour* enemy, TowerBehaviour* tower, float attackPower,
                                  float attackValue_, platform::SceneObject* pose) {
    if (!pose) return;
    Launch(apcAmmo, enemy, tower, attackPower, attackValue_, pose->transform().position(),
           pose->transform().rotation());
}

void SoldierCombat::FlamethrowerEffectSet(bool Open) {
    // Two objects trade places: the first shows while the flame is open, the second while it is
    // closed. Either may be missing.
    if (FirethrowerParticles.size() > 0 && FirethrowerParticles[0]) FirethrowerParticles[0]->SetActive(Open);
    if (FirethrowerParticles.size() > 1 && FirethrowerParticles[1]) FirethrowerParticles[1]->SetActive(!Open);
}

// Adds to the current values, so a buff is taken back by passing the same amounts negated.
void SoldierCombat::BuffDebuff(float Attack, float Defence) {
    damageValue += Attack;
    defenceValue += Defence;
}

void SoldierCombat::ChangeDamageDefence(float Damage, float Defence) {
    // A negative argument leaves its value as it is, so one can be changed without the other; 0 is
    // stored like any other number.
    if (Damage >= 0) damageValue = Damage;
    if (Defence >= 0) defenceValue = Defence;
}

void SoldierCombat::Dead() {
    if (gunAnim) gunAnim->SetEnabled(false);
    if (healtCanvas) healtCanvas->SetActive(false);
}

// Takes in the numbers that decide a fight and leaves out the bar and effects that merely show
// them.
void SoldierCombat::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(healthValue);
    hash.Add(maxHealth);
    hash.Add(attackValue);
    hash.Add(damageValue);
    hash.Add(defenceValue);
    hash.Add(inTrench);
    hash.Add(level);
}

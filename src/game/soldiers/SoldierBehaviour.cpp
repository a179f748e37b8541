/*
 * Ties one soldier's components together: it sets them up for a kind index, runs the attack cycle,
 * applies hits and status effects, and takes the soldier down at death. Range checks hand over
 * targets through the trigger functions, which set isAttacking; Update then starts
 * AttackSoldierEnum once _delay is below zero, and Attack loads the next delay and empties the
 * routine handle for the following shot. AttackEnd leaves the engaged state. An index above 6 is
 * mechanized, and index 9 works from a list of targets. A Create function must run first, since
 * the rest relies on the components it looks up.
 */
#include "game/soldiers/SoldierBehaviour.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierTree.h"
#include "game/soldiers/SoldierType.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/Scene.h"
#include <algorithm>

using platform::Ref;
using platform::Vector3;

namespace {
// False for an empty reference too. A dead soldier's object stays in the scene for a few seconds,
// so a filled reference alone does not mean a living target.
bool Alive(const Ref<SoldierBehaviour>& s) {
    return s && !s->isDead;
}
} // namespace

// Also empties the target and child lists, so a second call forgets whatever was engaged or
// attached.
void SoldierBehaviour::FindCompanions() {
    soldier_Movement = GetComponent<SoldierMovement>();
    soldier_AttackControl = GetComponent<SoldierAttackControl>();
    soldier_AnimatorController = GetComponent<SoldierAnimatorController>();
    soldier_Combat = GetComponent<SoldierCombat>();
    soldier_Type = GetComponent<SoldierType>();
    soldier_Ragdoll = GetComponent<SoldierRagdoll>();
    soldier_HeadParticle = GetComponent<SoldierHeadParticleController>();
    enemy_Behaviours.clear();
    childSoldiers.clear();
    gameUI = scene().FindObjectOfType<InGameUI>();
    soldierParentAnim = GetComponent<platform::AnimController>();
}

// Mechanized and soldierIndex must already be set, because SetCharacterAnim picks the part to
// animate from them. Vehicles pass their body number, so index 9 becomes 2.
void SoldierBehaviour::KindSetUp(int Index, bool atCreation) {
    if (Index > 6) {
        if (atCreation)
            soldier_Type->CreateMechanized(Index);
        else
            soldier_Type->UpdateMechanized(Index);
        soldier_AnimatorController->SetCharacterAnim(Index - 7);
    } else {
        if (atCreation)
            soldier_Type->CreateSoldier(Index);
        else
            soldier_Type->UpdateSoldier(Index);
        soldier_AnimatorController->SetCharacterAnim(Index);
    }
}

// For soldiers that get no lane position or direction from a spawner: the new kind and side are
// written first, so that StartMovement runs with them.
void SoldierBehaviour::RestartMovementAs(int index, bool side) {
    soldier_Movement->player = side;
    soldier_Movement->create = true;
    soldier_Movement->soldierIndex = index;
    soldier_Movement->GetComponents();
    soldier_Movement->StartMovement();
}

// SetValues has to come first, since its results are read back here. attackPower and attackValue
// are copies: a later change to the combat component does not reach them by itself.
void SoldierBehaviour::TakeCombatValues(int index, bool side) {
    soldier_Combat->SetValues(index, side);
    soldier_AttackControl->soldierIndex = index;
    attackPower = soldier_Combat->damageValue;
    attackValue = soldier_Combat->attackValue;
}

// Only the player's side adds to its power total here. Dead subtracts PowerOf for the index held
// at that time, which a level-up may have changed.
void SoldierBehaviour::CreateSoldier(int Index, bool side, float poseX, Vector3 direction,
                                     SpawnManager* spawner) {
    FindCompanions();
    soldier_Side = side;
    towerSoldier = false;
    soldierIndex = Index;
    if (Index > 6) Mechanized = true;
    KindSetUp(Index, true);
    soldier_Movement->CreateGets(side, poseX, direction, Index);
    soldier_Movement->StartMovement();
    TakeCombatValues(Index, side);
    soldierSpawner = spawner;
    if (!neededExp.empty()) nextLevelPower = virtualNextLevelPower = static_cast<float>(neededExp[0]);
    if (side && spawner) spawner->playerPower += PowerOf(Index);
}

void SoldierBehaviour::CreateSoldierChild(int Index, bool side, SpawnManager* spawner) {
    childSoldier = true;
    FindCompanions();
    towerSoldier = false;
    soldier_Side = side;
    soldierIndex = Index;
    if (Index > 6) Mechanized = true;
    KindSetUp(Index, true);
    RestartMovementAs(Index, side);
    TakeCombatValues(Index, side);
    soldierSpawner = spawner;
    if (spawner) spawner->playerPower += 2;
    // Vehicles continue the ladder where the figures' upgrades leave off, the reverse of the +4 in
    // LevelUpSoldier: index 7 reads entry 3 and index 9 reads entry 5. An entry beyond the list
    // leaves the thresholds as they were.
    int ladder = Index < 7 ? Index : Index - 4;
    if (ladder >= 0 && ladder < static_cast<int>(neededExp.size()))
        nextLevelPower = virtualNextLevelPower = static_cast<float>(neededExp[static_cast<size_t>(ladder)]);
    if (spawnParticle)
        platform::EffectPool::Of(scene()).Spawn(spawnParticle, transform().position(),
                                                spawnParticle.rotation());
}

// The kind comes from the soldier's own type component, not from a spawner. The combat values are
// those of the opposing side, and StartMovement is not called, so the soldier holds its post.
void SoldierBehaviour::CreateTowerSoldier() {
    FindCompanions();
    int index = soldier_Type->soldierIndex;
    soldier_Type->CreateSoldier(index);
    soldier_AnimatorController->SetCharacterAnim(index);
    soldier_Combat->SetValues(index, false);
    soldier_AttackControl->soldierIndex = index;
    soldier_Movement->SetSide();
    soldierIndex = index;
}

void SoldierBehaviour::Start() {
    // The other Create functions clear towerSoldier, so a spawned soldier is not set up a second
    // time here.
    if (towerSoldier) CreateTowerSoldier();
}

void SoldierBehaviour::StartGame() {
    if (!towerSoldier && soldier_Movement) soldier_Movement->StartMovement();
}

void SoldierBehaviour::AddChildList(SoldierBehaviour* soldier) {
    childSoldiers.emplace_back(soldier);
}

// Index is the number of steps to climb, not the new kind. A sum of 3 to 6 moves on to the
// vehicles: 2 plus 1 gives 3, which becomes 7, while 7 plus 1 stays 8. Movement and combat are
// then set up again for the player's side.
void SoldierBehaviour::LevelUpSoldier(int Index) {
    soldierIndex += Index;
    if (soldierIndex >= 3 && soldierIndex <= 6) {
        Mechanized = true;
        soldierIndex += 4;
    }
    KindSetUp(soldierIndex, false);
    RestartMovementAs(soldierIndex, true);
    TakeCombatValues(soldierIndex, true);
    nextLevelPower = static_cast<float>(PowerOf(soldierIndex));
    if (soldierSpawner) soldierSpawner->playerPower += 2;
    if (soldierParentAnim) soldierParentAnim->SetTrigger("Evolve");
}

// ---- The attack cycle ----

void SoldierBehaviour::AttackSoldierTrigger(SoldierBehaviour* enemy) {
    if (soldierIndex == 9) {
        if (!tower_Behaviour) {
            // The list takes at most five soldiers, and none are added while a tower is engaged. A
            // full list only confirms the attack.
            if (enemy_Behaviours.size() > 4) {
                isAttacking = true;
            } else {
                bool listed =
                    std::any_of(enemy_Behaviours.begin(), enemy_Behaviours.end(),
                                [enemy](const Ref<SoldierBehaviour>& s) { return s.Get() == enemy; });
                if (!listed) enemy_Behaviours.emplace_back(enemy);
                for (size_t i = 0; i < enemy_Behaviours.size(); ++i) {
                    // A removal shifts the next entry into this position, which the walk then skips.
                    if (!enemy_Behaviours[i] || enemy_Behaviours[i]->isDead)
                        enemy_Behaviours.erase(enemy_Behaviours.begin() + static_cast<std::ptrdiff_t>(i));
                }
                if (!enemy_Behaviours.empty()) isAttacking = true;
            }
        }
        // RocketCheck can call this for several colliders in one frame; the frame number lets only
        // the first of them schedule the stop.
        if (time().frameCount() == rocketStopFrame_) return;
        rocketStopFrame_ = time().frameCount();
        // The callback holds a Ref rather than a bare this, so it can tell whether the soldier is
        // still there after the delay.
        Ref<SoldierBehaviour> self(this);
        CallDelayed(
            [self] {
                if (self) self->RocketRangeDelay();
            },
            0.15f);
        return;
    }
    // Other kinds have a single target: a newer one replaces it.
    enemy_Behaviour = enemy;
    isAttacking = true;
    soldier_Movement->StopMovement();
    soldier_Movement->onAttack = true;
}

// True once further soldiers in this frame could change nothing: the stop is scheduled, the attack
// is on, and either a tower blocks the list or it already has five entries. RocketCheck uses this
// to cut its walk short.
bool SoldierBehaviour::RocketTriggersSettled() const {
    return soldierIndex == 9 && isAttacking && rocketStopFrame_ == time().frameCount() &&
           (tower_Behaviour || enemy_Behaviours.size() > 4);
}

void SoldierBehaviour::RocketRangeDelay() {
    if (soldier_Movement) soldier_Movement->StopMovement();
}

// Leaves enemy_Behaviour alone, so a soldier and a tower can be engaged together and both are
// fired at in one shot. Unlike a soldier target, a tower stops index 9 at once, without the short
// delay.
void SoldierBehaviour::AttackTowerTrigger(TowerBehaviour* enemyTower) {
    tower_Behaviour = enemyTower;
    soldier_Movement->StopMovement();
    if (soldierIndex == 4) soldier_Combat->FlamethrowerEffectSet(true);
    isAttacking = true;
}

// Either starts a shot or counts down to the next one. The delay runs only while engaged, so what
// is left of it carries over to the next engagement.
void SoldierBehaviour::Update() {
    if (!isAttacking || isDead) return;
    if (_delay < 0) {
        // A filled handle means a shot is already under way; without this test every frame would
        // start another.
        if (!AttackRoutine.state()) AttackRoutine = StartRoutine(AttackSoldierEnum());
        return;
    }
    // Lowers the flag between shots so that the next one can raise it again; index 6 keeps it
    // raised throughout.
    if (soldierIndex != 6) soldier_AnimatorController->AnimBool("Attack", false);
    // With no soldiers left in the list, index 9 gives up the engagement. AttackFinished comes
    // back through AttackEnd, which clears isAttacking, and the range check can then engage
    // afresh.
    if (soldierIndex == 9 && enemy_Behaviours.empty()) {
        soldier_AttackControl->AttackFinished();
        AttackRoutine = {};
    }
    _delay -= platform::Clock::Current().deltaTime();
}

platform::SceneObject* SoldierBehaviour::Muzzle() const {
    return soldier_Type ? soldier_Type->GetGunParticlePose() : nullptr;
}

// One shot: turn to the target, wait for the turn, then fire. Targets may die or vanish during the
// wait, so they are tested again before firing.
platform::Routine SoldierBehaviour::AttackSoldierEnum() {
    if (enemy_Behaviour)
        soldier_Movement->AttackDirection(soldierIndex, true, enemy_Behaviour->transform().position());
    if (tower_Behaviour)
        soldier_Movement->AttackDirection(soldierIndex, true, tower_Behaviour->transform().position());
    // If no tower is found, the check ends the engagement for every kind but index 9, and the test
    // after the wait then stops the shot.
    if (!enemy_Behaviour && !tower_Behaviour) tower_Behaviour = soldier_AttackControl->CheckRangeAgainTower();
    co_await platform::WaitForSeconds{0.2f};
    // A soldier that died during the wait fires no more.
    if (!isAttacking || isDead) {
        // An empty handle lets Update start a new shot at the next engagement.
        AttackRoutine = {};
        co_return;
    }
    soldier_AnimatorController->AnimBool("Attack", true);
    platform::SceneObject* muzzle = Muzzle();
    if (soldierIndex == 9) {
        // Noted before the walk, because the walk can empty the list. The tower gets a rocket only
        // if no soldier was listed to begin with.
        bool wasEmpty = enemy_Behaviours.empty();
        for (size_t i = 0; i < enemy_Behaviours.size(); ++i) {
            // A copy, since the erasing and refilling below move the list's entries.
            Ref<SoldierBehaviour> entry = enemy_Behaviours[i];
            if (!entry) {
                enemy_Behaviours.erase(enemy_Behaviours.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (entry->isDead) {
                enemy_Behaviours.erase(enemy_Behaviours.begin() + static_cast<std::ptrdiff_t>(i));
                // Once the last listed soldier proves dead, the list is refilled from the range
                // box straight away; the search keeps a target from being entered twice.
                if (enemy_Behaviours.empty())
                    for (const Ref<SoldierBehaviour>& fresh : soldier_AttackControl->CheckRangeAgainRocket())
                        if (std::find(enemy_Behaviours.begin(), enemy_Behaviours.end(), fresh) ==
                            enemy_Behaviours.end())
                            enemy_Behaviours.push_back(fresh);
            } else {
                soldier_Combat->RocketLaunch(entry.Get(), nullptr, attackPower, attackValue, muzzle);
            }
        }
        if (wasEmpty && tower_Behaviour)
            soldier_Combat->RocketLaunch(nullptr, tower_Behaviour.Get(), attackPower, attackValue, muzzle);
        // This path empties the handle itself, while the one below leaves that to Attack.
        AttackRoutine = {};
        co_return;
    }
    // No turn is asked for, since the routine already faced the target before the wait.
    if (Alive(enemy_Behaviour)) ShootAt(*enemy_Behaviour, attackPower, attackValue, false);
    if (tower_Behaviour) {
        TowerBehaviour* tower = tower_Behaviour.Get();
        // Indexes 7 and 8 launch a projectile at the tower; for the others the damage lands at
        // once.
        switch (soldierIndex) {
        case 8:
            soldier_Combat->ApcAmmoLaunch(nullptr, tower, attackPower, attackValue, muzzle);
            soldier_Combat->GunEffect(muzzle);
            break;
        case 7:
            soldier_Combat->TankRocketLaunch(nullptr, tower, attackPower, attackValue, muzzle);
            break;
        default:
            tower->TakeDamage(soldier_Combat->GetDamege());
            soldier_Combat->GunEffect(muzzle);
            break;
        }
    }
    if (soldierIndex == 4) soldier_Combat->FlamethrowerEffectSet(true);
}

// Indexes 5, 7 and 8 hand the target to the combat component, while the default takes the damage
// straight to Defence. turn is for a target the soldier has not faced yet, as when Attack has just
// picked one.
void SoldierBehaviour::ShootAt(SoldierBehaviour& enemy, float AttackPower, float AttackValue, bool turn) {
    platform::SceneObject* muzzle = Muzzle();
    if (turn) soldier_Movement->AttackDirection(soldierIndex, true, enemy.transform().position());
    switch (soldierIndex) {
    case 5:
        soldier_Combat->GrenadeAttack(&enemy, muzzle);
        break;
    case 7:
        soldier_Combat->TankRocketLaunch(&enemy, nullptr, AttackPower, AttackValue, muzzle);
        break;
    case 8:
        soldier_Combat->ApcAmmoLaunch(&enemy, nullptr, AttackPower, AttackValue, muzzle);
        soldier_Combat->GunEffect(muzzle);
        break;
    default:
        enemy.Defence(AttackPower, AttackValue);
        soldier_Combat->GunEffect(muzzle);
        break;
    }
}

// Closes one shot and sets up the next by loading the kind's delay and emptying the handle. With a
// delay of 1 and frames of 0.25 seconds, five frames count down to -0.25 and the sixth starts the
// next shot. An index without an entry leaves _delay unchanged.
void SoldierBehaviour::Attack(float AttackPower, float AttackValue) {
    attackPower = AttackPower;
    attackValue = AttackValue;
    if (soldierIndex >= 0 && soldierIndex < static_cast<int>(soldier_Combat->attackDelays.size()))
        _delay = soldier_Combat->attackDelays[static_cast<size_t>(soldierIndex)];
    AttackRoutine = {};
    // With a target still at hand the next shot waits for Update. Only when it is gone does a
    // replacement get looked up, and it is fired on immediately.
    if (soldierIndex == 9 || Alive(enemy_Behaviour) || tower_Behaviour) return;
    enemy_Behaviour = soldier_AttackControl->CheckRangeAgain();
    if (Alive(enemy_Behaviour)) ShootAt(*enemy_Behaviour, AttackPower, AttackValue, soldierIndex != 8);
}

// Reached through SoldierAttackControl::AttackFinished, which clears its own onAttack first.
// Clearing isAttacking also makes a shot still in its wait give up.
void SoldierBehaviour::AttackEnd() {
    soldier_AnimatorController->AnimBool("Attack", false);
    soldier_Movement->AttackEndMoveControl();
    soldier_Movement->AttackDirection(soldierIndex, false, Vector3::zero());
    if (soldierIndex == 4) soldier_Combat->FlamethrowerEffectSet(false);
    isAttacking = false;
    soldier_Movement->onAttack = false;
}

// Reads the range check's flag, which can be set before isAttacking: an ordinary soldier target is
// handed over 0.1 seconds after it is found.
bool SoldierBehaviour::GetAttack() const {
    return soldier_AttackControl && soldier_AttackControl->onAttack;
}

// ---- Hits and status effects ----

void SoldierBehaviour::Defence(float /*AttackPower*/, float AttackValue) {
    // A trench cuts the damage to two thirds: 30 becomes 20.
    float damage = soldier_Combat->inTrench ? AttackValue / 1.5f : AttackValue;
    soldier_Combat->CalculateHealth(damage);
    soldier_Combat->SetHealthBar();
    // The flinch is left out during an attack, so it does not compete with the attack animation.
    if (!isAttacking && soldier_AnimatorController) soldier_AnimatorController->AnimTrigger("HitDamage");
}

// Soldiers on towers are immune. Bombs 0 and 1 kill outright, whatever bombDamage says; the others
// pass it on as the damage of their effect.
void SoldierBehaviour::BombEffect(int BombIndex, float bombDamage) {
    if (towerSoldier) return;
    switch (BombIndex) {
    case 0:
    case 1:
        Dead();
        break;
    case 2:
        Poisoned(bombDamage);
        break;
    case 3:
        Stun(true, bombDamage);
        break;
    case 4:
        ShieldBroke(bombDamage);
        break;
    default:
        break;
    }
}

void SoldierBehaviour::Poisoned(float d) {
    PoisonEffect(true);
    soldier_Combat->CalculateHealth(d);
    soldier_Combat->SetHealthBar();
    // A new dose replaces the running wait, so the older one cannot end the poison early.
    StopRoutine(InvokeWait);
    InvokeWait = StartRoutine(WaitPoison());
    SetHeadParticle("Poison");
}

// Poison halves the walking speed, and its end sets 1.5 again whatever the speed was before.
void SoldierBehaviour::PoisonEffect(bool v) {
    soldier_Type->SetPoisonEffect(v);
    soldier_Movement->speed = v ? 0.75f : 1.5f;
}

platform::Routine SoldierBehaviour::WaitPoison() {
    auto& random = platform::Random::Current();
    co_await platform::WaitForSeconds{static_cast<float>(random.Range(2, 5))};
    // Drawing a 9 makes the poison fatal; with any other number it wears off.
    if (random.Range(0, 10) == 9)
        Dead();
    else
        PoisonEffect(false);
}

void SoldierBehaviour::Stun(bool v, float d) {
    // While this is set, SoldierAttackControl::Update looks for no targets.
    soldier_AttackControl->stunned = v;
    if (v) {
        soldier_AnimatorController->AnimTrigger("Stun");
        SetHeadParticle("Stun");
        soldier_Combat->CalculateHealth(d);
        soldier_Combat->SetHealthBar();
        StopRoutine(InvokeWait);
        InvokeWait = StartRoutine(WaitStun());
    } else {
        soldier_AnimatorController->AnimTrigger("Idle");
    }
}

platform::Routine SoldierBehaviour::WaitStun() {
    co_await platform::WaitForSeconds{2.0f};
    // The damage argument is not used when a stun ends, hence the 0.
    Stun(false, 0);
}

void SoldierBehaviour::ShieldBroke(float d) {
    soldier_Type->CloseSkin();
    SetHeadParticle("ShieldBroke");
    // Zeroed before CalculateHealth, so this hit is already worked out with the shield gone.
    soldier_Combat->defenceValue = 0;
    soldier_Combat->CalculateHealth(d);
    soldier_Combat->SetHealthBar();
}

void SoldierBehaviour::SetTrench(bool value) {
    if (soldier_HeadParticle) soldier_HeadParticle->ParticleOpenClose(value, "TrenchShield");
    // Defence reads this flag for each hit, so the cover counts from the next hit on.
    soldier_Combat->inTrench = value;
}

void SoldierBehaviour::HitEffect() {
    if (Mechanized)
        soldier_Type->HitMechanizedEffect();
    else
        soldier_Type->HitEffect();
}

void SoldierBehaviour::AddBuff(float attack, float defence) {
    soldier_Combat->damageValue += attack;
    soldier_Combat->defenceValue += defence;
}

void SoldierBehaviour::RemoveBuff(float attack, float defence) {
    soldier_Combat->damageValue += attack;
    soldier_Combat->defenceValue += defence;
}

void SoldierBehaviour::SetHeadParticle(const std::string& Tag) {
    if (soldier_HeadParticle) soldier_HeadParticle->PlaySelectedParticle(Tag);
}

// ---- Death ----

void SoldierBehaviour::Dead() {
    // Bombs, poison and other causes can each ask for death; only the first may change the power
    // totals, pay coins and report the loss.
    if (isDead) return;
    if (soldier_Side) {
        if (soldierSpawner) soldierSpawner->playerPower -= PowerOf(soldierIndex);
    } else {
        // Only the opposing side's dead pay coins: at level 3 the amount is 11.
        int64_t amount = SaveLoadManager::GetIncrementalLevel(2) + 8;
        if (CurrenciesHandler* currencies = CurrenciesHandler::GetInstance())
            currencies->Spawn3DCurrency(amount, CurrencyTypes::Coins,
                                        transform().position() + Vector3{0, 2, 0}, false);
        if (gameUI) gameUI->UpdateIncrementalUI();
        // Soldiers on towers still pay coins, but they are neither taken off the enemy's power nor
        // reported to the spawner.
        if (!towerSoldier && soldierSpawner) soldierSpawner->enemyPower -= PowerOf(soldierIndex);
    }
    if (!towerSoldier && soldierSpawner) soldierSpawner->NoteDeath(soldier_Side);
    // From here on range checks and Alive pass this soldier over, although its body remains for a
    // while.
    isDead = true;
    if (Mechanized) {
        soldier_AnimatorController->ResetAnimator();
        if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(2, 0.5f);
    }
    if (soldier_Movement) soldier_Movement->DeadRemoveTrenches();
    if (soldier_Ragdoll) soldier_Ragdoll->Ragdollonoff(true, soldier_Side);
    if (soldier_Type) soldier_Type->DeadMatEffect();
    if (soldier_Combat) soldier_Combat->Dead();
    if (soldier_HeadParticle) soldier_HeadParticle->AllClose();
    if (soldierIndex == 4 && soldier_Combat) soldier_Combat->FlamethrowerEffectSet(false);
    // Index 8 carries a rider and a gunner with ragdolls of their own, which must be released
    // separately; a missing one is skipped.
    if (soldierIndex == 8) {
        for (std::span<const int> path : {std::span<const int>(SoldierTree::kCarrierRider),
                                          std::span<const int>(SoldierTree::kCarrierGunner)}) {
            if (platform::Transform* t = SoldierTree::Find(transform(), path))
                if (auto* passenger = t->sceneObject().GetComponent<SoldierRagdoll>())
                    passenger->Ragdollonoff(true, soldier_Side);
        }
    }
    // Comes after the calls above, which still use these components. The object outlives this by 2
    // seconds, or 4 for a vehicle, and must not move or fight in that time.
    CloseScripts();
    scene().Destroy(sceneObject(), Mechanized ? 4.0f : 2.0f);
}

// This component itself stays enabled; its Update returns early because isDead is set.
void SoldierBehaviour::CloseScripts() {
    if (soldier_Movement) soldier_Movement->SetEnabled(false);
    if (soldier_AttackControl) soldier_AttackControl->SetEnabled(false);
    if (soldier_Combat) soldier_Combat->SetEnabled(false);
    if (soldier_AnimatorController) soldier_AnimatorController->SetEnabled(false);
    if (soldier_Type) soldier_Type->SetEnabled(false);
}

// The order of the values is part of the result, so it must be the same wherever hashes are
// compared.
void SoldierBehaviour::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(soldierIndex);
    hash.Add(soldier_Side);
    hash.Add(towerSoldier);
    hash.Add(isDead);
    hash.Add(isAttacking);
    hash.Add(_delay);
    hash.Add(attackPower);
    hash.Add(attackValue);
    hash.Add(enemy_Behaviour);
    hash.Add(tower_Behaviour);
    // The count goes in ahead of the entries, so that lists of different lengths stay distinct.
    hash.Add(enemy_Behaviours.size());
    for (const auto& e : enemy_Behaviours)
        hash.Add(e);
    // Only whether a shot is pending is recorded, not how far its wait has run.
    hash.Add(AttackRoutine.state() != nullptr);
    AddProgressionToStateHash(hash);
}

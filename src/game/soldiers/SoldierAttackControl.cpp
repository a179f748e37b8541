#include "game/soldiers/SoldierAttackControl.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include <algorithm>
#include <cmath>

using platform::Collider;

namespace {
// Dead soldiers stay in the scene for a few seconds before they are destroyed, so the isDead test
// is what keeps corpses from being targeted.
SoldierBehaviour* LivingSoldier(Collider* c) {
    if (!c->CompareTag("Soldier")) return nullptr;
    auto* s = c->GetComponent<SoldierBehaviour>();
    return s && !s->isDead ? s : nullptr;
}
TowerBehaviour* TowerOf(Collider* c) {
    return c->CompareTag("Tower") ? c->GetComponent<TowerBehaviour>() : nullptr;
}
} // namespace

void SoldierAttackControl::Start() {
    soldier_Behaviour = GetComponent<SoldierBehaviour>();
    _soldierCombat = GetComponent<SoldierCombat>();
    StartRoutine(StartDelay());
}

platform::Routine SoldierAttackControl::StartDelay() {
    // Update does nothing until this half second has passed.
    co_await platform::WaitForSeconds{0.5f};
    start = true;
}

int SoldierAttackControl::hubIndex() const {
    // The hub's index decides which check runs, while the box size uses this component's own
    // soldierIndex. The hub therefore has to update both when the kind changes.
    return soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex;
}

std::span<Collider* const> SoldierAttackControl::QueryRange(size_t most) {
    // The one box query of target acquisition: the kind's box around the soldier, turned with it.
    platform::Vector3 full = soldierIndex >= 0 && soldierIndex < static_cast<int>(size.size())
                                 ? size[static_cast<size_t>(soldierIndex)]
                                 : platform::Vector3{};
    platform::Transform& t = transform();
    most = std::min(most, kMostInRange);
    if (found_.empty()) found_.resize(16);
    for (;;) {
        size_t room = std::min(most, found_.size());
        size_t n = static_cast<size_t>(platform::Physics::Of(*this).OverlapBoxNonAlloc(
            t.position(), full * 0.5f, std::span(found_).first(room), t.rotation(), EnemyLayer));
        // A full buffer may have cut the list short: grow it (it keeps its size) and ask again.
        if (n < room || room == most) return {found_.data(), n};
        found_.resize(std::min(found_.size() * 2, kMostInRange));
    }
}

void SoldierAttackControl::Update() {
    if (!start || stunned || !soldier_Behaviour) return;
    if (hubIndex() == 9)
        RocketCheck();
    else
        StandardCheck();
}

// Whether a collider on the opposing layers certainly overlaps the range box: its point nearest the box's
// centre lies inside the box. (When this says no, the full query decides.)
bool SoldierAttackControl::Overlaps(const Collider* c) const {
    if (!c || !c->isActiveAndEnabled() || !EnemyLayer.Contains(c->layer())) return false;
    const platform::Transform& t = transform();
    platform::Vector3 full = soldierIndex >= 0 && soldierIndex < static_cast<int>(size.size())
                                 ? size[static_cast<size_t>(soldierIndex)]
                                 : platform::Vector3{};
    // Turns the offset into the box's own axes, so the test works at any rotation. With a full
    // width of 4, a local x of 2 is inside and 2.1 is outside.
    platform::Vector3 local = t.InverseTransformDirection(c->ClosestPoint(t.position()) - t.position());
    return std::fabs(local.x) <= full.x * 0.5f && std::fabs(local.y) <= full.y * 0.5f &&
           std::fabs(local.z) <= full.z * 0.5f;
}

// While engaged, only whether the box is empty matters; the engaged target still inside it answers that
// without the query.
const platform::CapsuleCollider* SoldierAttackControl::BodyOf(SoldierBehaviour& enemy) const {
    // Looks the collider up again when the target has changed or the stored body is gone.
    if (bodyOwner_.Get() != &enemy || !body_) {
        bodyOwner_ = platform::Ref<SoldierBehaviour>(enemy);
        body_ = platform::Ref<platform::CapsuleCollider>(enemy.GetComponent<platform::CapsuleCollider>());
    }
    return body_.Get();
}

// False means only that neither target is certain to be inside; StandardCheck then runs the full
// query.
bool SoldierAttackControl::TargetStillInRange() const {
    if (!soldier_Behaviour) return false;
    if (SoldierBehaviour* enemy = soldier_Behaviour->enemy_Behaviour.Get(); enemy && Overlaps(BodyOf(*enemy)))
        return true;
    return soldier_Behaviour->tower_Behaviour &&
           Overlaps(soldier_Behaviour->tower_Behaviour->GetComponent<platform::BoxCollider>());
}

void SoldierAttackControl::StandardCheck() {
    if (onAttack && TargetStillInRange()) return;
    // While engaged, only whether the box is empty matters: one collider answers that.
    const auto found = QueryRange(onAttack ? 1 : kMostInRange);
    if (!found.empty()) {
        if (onAttack) return;
        // The delayed attack goes to the last living soldier of the walk: start it once, where the walk
        // reaches that soldier, rather than once for every soldier before it.
        size_t last = found.size();
        for (size_t i = 0; i < found.size(); ++i)
            if (LivingSoldier(found[i])) last = i;
        for (size_t i = 0; i < found.size(); ++i) {
            Collider* c = found[i];
            if (i == last) {
                StopRoutine(currentAttack);
                currentAttack = StartRoutine(DelayedAttack(LivingSoldier(c)));
                onAttack = true;
            } else if (TowerBehaviour* tower = TowerOf(c)) {
                soldier_Behaviour->AttackTowerTrigger(tower);
                onAttack = true;
            }
        }
    } else if (onAttack) {
        AttackFinished();
    }
}

// Holds a reference, not a plain pointer, because the enemy may be destroyed during the wait; the
// hub is then given null.
platform::Routine SoldierAttackControl::DelayedAttack(platform::Ref<SoldierBehaviour> enemy) {
    co_await platform::WaitForSeconds{0.1f};
    if (soldier_Behaviour) soldier_Behaviour->AttackSoldierTrigger(enemy.Get());
}

void SoldierAttackControl::RocketCheck() {
    const auto found = QueryRange();
    if (!found.empty() && !onAttack) {
        // Copy: the hub's calls may query again.
        walk_.assign(found.begin(), found.end());
        // Once the launcher is settled for this frame the soldiers further on change nothing: only the
        // towers among them still count.
        bool settled = false;
        for (Collider* c : walk_) {
            if (!settled)
                if (SoldierBehaviour* enemy = LivingSoldier(c)) {
                    soldier_Behaviour->AttackSoldierTrigger(enemy);
                    settled = soldier_Behaviour->RocketTriggersSettled();
                    continue;
                }
            if (TowerBehaviour* tower = TowerOf(c)) soldier_Behaviour->AttackTowerTrigger(tower);
        }
    } else if (found.empty() && onAttack) {
        AttackFinished();
    }
}

// Drops the engagement, then takes it up again with the first living soldier in the box. With
// none, the hub's attack is ended before null is returned. Index 9 skips both steps and only gets
// the answer.
SoldierBehaviour* SoldierAttackControl::CheckRangeAgain() {
    onAttack = false;
    for (Collider* c : QueryRange())
        if (SoldierBehaviour* enemy = LivingSoldier(c)) {
            if (hubIndex() != 9) onAttack = true;
            return enemy;
        }
    if (hubIndex() != 9) AttackFinished();
    return nullptr;
}

// The same search for towers: soldiers in the box do not count here, so without a tower the attack
// ends.
TowerBehaviour* SoldierAttackControl::CheckRangeAgainTower() {
    onAttack = false;
    for (Collider* c : QueryRange())
        if (TowerBehaviour* tower = TowerOf(c)) {
            if (hubIndex() != 9) onAttack = true;
            return tower;
        }
    if (hubIndex() != 9) AttackFinished();
    return nullptr;
}

const std::vector<platform::Ref<SoldierBehaviour>>& SoldierAttackControl::CheckRangeAgainRocket() {
    std::vector<platform::Ref<SoldierBehaviour>>& list = rocketTargets_;
    list.clear();
    onAttack = false;
    const auto found = QueryRange();
    if (found.empty()) {
        AttackFinished();
        return list;
    }
    for (Collider* c : found) {
        if (list.size() > 4) break;
        if (SoldierBehaviour* enemy = LivingSoldier(c))
            list.emplace_back(enemy);
        else if (TowerOf(c))
            list.emplace_back(); // the tower is no soldier; the hub drops empty entries
    }
    if (list.empty()) AttackFinished();
    return list;
}

void SoldierAttackControl::AttackFinished() {
    // Cleared first, so the next Update is free to engage again.
    onAttack = false;
    if (soldier_Behaviour) soldier_Behaviour->AttackEnd();
}

void SoldierAttackControl::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(onAttack);
    hash.Add(stunned);
    hash.Add(start);
    // The targets themselves are hashed by the hub.
    hash.Add(soldierIndex);
}

#pragma once
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include <span>
#include <vector>

class SoldierBehaviour;
class SoldierCombat;
class TowerBehaviour;
namespace platform {
class CapsuleCollider;
class Collider;
} // namespace platform

// Target acquisition: looks into a box sized for the soldier's kind for enemy soldiers and towers, hands
// them to the hub, and tells it when nothing is left in range.
class SoldierAttackControl : public platform::Behaviour {
public:
    // More than a lane ever holds in one box.
    static constexpr size_t kMostInRange = 256;

    platform::LayerMask EnemyLayer;      // the opposing side's layers (authored)
    std::vector<platform::Vector3> size; // full size of the range box per soldier index (authored)
    bool onAttack = false;
    platform::Ref<SoldierBehaviour> soldier_Behaviour;
    platform::Ref<SoldierCombat> _soldierCombat;
    platform::RoutineHandle currentAttack;
    bool stunned = false;
    bool start = false;
    int soldierIndex = 0;

    void Start() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    SoldierBehaviour* CheckRangeAgain();
    TowerBehaviour* CheckRangeAgainTower();
    // The list lasts until the next call.
    const std::vector<platform::Ref<SoldierBehaviour>>& CheckRangeAgainRocket();
    void AttackFinished();
    void SetStunned(bool value) { stunned = value; }
    void SetIndex(int Index) { soldierIndex = Index; }

    // The first `most` colliders in the range box, in query order (valid until the next query).
    std::span<platform::Collider* const> QueryRange(size_t most = kMostInRange);

private:
    void StandardCheck();
    bool Overlaps(const platform::Collider* c) const;
    bool TargetStillInRange() const;
    void RocketCheck();
    platform::Routine DelayedAttack(platform::Ref<SoldierBehaviour> enemy);
    platform::Routine StartDelay();
    int hubIndex() const;
    const platform::CapsuleCollider* BodyOf(SoldierBehaviour& enemy) const;
    // Kept from query to query, like the lists below, so that a frame's checks allocate nothing.
    std::vector<platform::Collider*> found_;
    std::vector<platform::Collider*> walk_;
    std::vector<platform::Ref<SoldierBehaviour>> rocketTargets_;
    // The engaged target's body, looked up once per target rather than every frame.
    mutable platform::Ref<SoldierBehaviour> bodyOwner_;
    mutable platform::Ref<platform::CapsuleCollider> body_;
};

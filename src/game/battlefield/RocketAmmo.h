#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

class SoldierBehaviour;
class TowerBehaviour;

// A rocket, tank shell or carrier shot. Flies a path of three curves written at launch from its own and its
// target's position, then hits the target, or everything within range when the target is gone.
class RocketAmmo : public platform::Behaviour {
public:
    // Authored: key times and shapes of the path over the flight's normalized time 0..1.
    platform::AnimationCurve movementCurvez, movementCurveY, movementCurveX;
    platform::Template ExplosionParticle;
    bool constantMove = false; // straight flight from start to target
    bool ApcAmmo = false;      // carrier shell: short flight, always a direct hit
    float range = 2.0f;
    platform::LayerMask whatIsEnemy; // layers of the area explosion

    platform::Ref<platform::SceneObject> targetPose;
    float time = 0;
    bool move = false;
    bool attackFromTower = false;
    platform::Ref<SoldierBehaviour> enemy;
    platform::Ref<TowerBehaviour> tower;
    float attackP = 0, attackV = 0;

    void StartRocketLaunchEnemy(platform::SceneObject& target, SoldierBehaviour* enemySoldier,
                                float attackPower, float attackValue);
    void StartRocketLaunchTower(platform::SceneObject& target, TowerBehaviour* enemyTower, float attackPower,
                                float attackValue);
    void SetDirection(platform::Vector3 targetPose);
    void CheckEnemy();
    void ExplosionBomb();

    // Seconds of flight and how fast the normalized path time runs.
    float FlightLimit() const { return ApcAmmo ? 0.1f : 0.5f; }
    float FlightRate() const { return ApcAmmo ? 10.0f : 2.0f; }
    // Whether the soldier or tower target is still there to be hit (a dead soldier counts as gone).
    bool TargetAlive() const;

private:
    void Launch(platform::SceneObject& target);
    platform::Routine Flight();
};

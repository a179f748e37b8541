/*
 * Flies a projectile from its launcher to a soldier or tower and deals the damage on arrival. Both
 * launch methods store the target and attack values, then share Launch, which writes the three
 * path curves and starts the Flight routine. Flight moves the object along the curves frame by
 * frame and ends in ExplosionBomb for a direct hit or CheckEnemy for an area hit. Either one
 * destroys the object, so a projectile makes a single flight.
 */
#include "game/battlefield/RocketAmmo.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/Scene.h"
#include <array>
#include <vector>

using platform::AnimationCurve;
using platform::Vector3;

namespace {
// Writes the values into the curve's keys in time order; a curve with too few keys gets the missing ones
// spread evenly over 0..1.
void WriteKeys(AnimationCurve& curve, std::initializer_list<float> values) {
    const int n = static_cast<int>(values.size());
    // With a matching count the authored key times and shapes stay. Otherwise the times of all
    // keys are rewritten, to 0, 0.5 and 1 for three values, and a reused key keeps its other
    // fields. The division by n - 1 needs at least two values.
    if (curve.length() != n) {
        std::vector<platform::Keyframe> keys;
        for (int i = 0; i < n; ++i) {
            platform::Keyframe k =
                i < curve.length() ? curve.keys()[static_cast<size_t>(i)] : platform::Keyframe{};
            k.time = static_cast<float>(i) / static_cast<float>(n - 1);
            keys.push_back(k);
        }
        curve = AnimationCurve(std::move(keys));
    }
    int i = 0;
    for (float v : values)
        curve.SetKeyValue(i++, v);
}
} // namespace

void RocketAmmo::StartRocketLaunchEnemy(platform::SceneObject& target, SoldierBehaviour* enemySoldier,
                                        float attackPower, float attackValue) {
    enemy = enemySoldier;
    // Exactly one kind of target is kept, because TargetAlive and ExplosionBomb tell the kinds
    // apart by which reference is set.
    tower.Reset();
    attackFromTower = false;
    attackP = attackPower;
    attackV = attackValue;
    Launch(target);
}

void RocketAmmo::StartRocketLaunchTower(platform::SceneObject& target, TowerBehaviour* enemyTower,
                                        float attackPower, float attackValue) {
    tower = enemyTower;
    enemy.Reset();
    attackFromTower = true;
    attackP = attackPower;
    attackV = attackValue;
    Launch(target);
}

void RocketAmmo::Launch(platform::SceneObject& target) {
    targetPose = target;
    // A launch during the flight replaces target and attack values, but the path stays as first
    // written and no second routine starts.
    if (move) return;
    move = true;
    Vector3 s = transform().position();
    Vector3 t = target.transform().position();
    WriteKeys(movementCurvez, {s.z, t.z});
    if (constantMove) {
        WriteKeys(movementCurveY, {s.y, t.y});
        WriteKeys(movementCurveX, {s.x, t.x});
    } else {
        // The arc rises half a unit at its middle key and comes down to height 0, whatever the
        // target's height.
        WriteKeys(movementCurveY, {s.y, s.y + 0.5f, 0.0f});
        WriteKeys(movementCurveX, {s.x, s.x + 0.25f, t.x});
    }
    StartRoutine(Flight());
}

platform::Routine RocketAmmo::Flight() {
    // Limit times rate is 1 for both kinds, 0.5 * 2 and 0.1 * 10, so the flight covers the whole
    // curve.
    const float limit = FlightLimit(), k = FlightRate();
    while (time < limit) {
        time += platform::Clock::Current().deltaTime();
        float u = time * k;
        Vector3 p{movementCurveX.Evaluate(u), movementCurveY.Evaluate(u), movementCurvez.Evaluate(u)};
        // The direction is the step from the current position to p, so it must be set before the
        // move; afterwards the difference would be zero.
        SetDirection(p);
        transform().SetPosition(p);
        co_await platform::WaitForNextFrame{};
    }
    // A carrier shell takes the direct branch even when its target is gone; it then explodes
    // without dealing damage.
    if (ApcAmmo || TargetAlive())
        ExplosionBomb();
    else
        CheckEnemy();
}

bool RocketAmmo::TargetAlive() const {
    return (enemy && !enemy->isDead) || tower;
}

void RocketAmmo::SetDirection(Vector3 target) {
    Vector3 d = target - transform().position();
    if (d.SqrMagnitude() > 1e-10f) transform().SetRotation(platform::Quaternion::LookRotation(d));
}

void RocketAmmo::ExplosionBomb() {
    if (ExplosionParticle)
        platform::EffectPool::Of(scene()).Spawn(ExplosionParticle, transform().position(),
                                                ExplosionParticle.rotation());
    if (tower)
        tower->TakeDamage(static_cast<int>(attackP));
    else if (enemy && !enemy->isDead)
        enemy->Defence(attackP, attackV);
    scene().Destroy(sceneObject());
}

void RocketAmmo::CheckEnemy() {
    // The fixed buffer limits one explosion to ten colliders.
    std::array<platform::Ref<platform::Collider>, 10> hits{};
    Vector3 at = transform().position();
    int n = platform::Physics::Of(*this).OverlapSphereNonAlloc(at, range, hits, whatIsEnemy);
    if (ExplosionParticle)
        platform::EffectPool::Of(scene()).Spawn(ExplosionParticle, at + Vector3{0, 1, 0},
                                                ExplosionParticle.rotation());
    for (int i = 0; i < n; ++i) {
        const platform::Ref<platform::Collider>& hit = hits[static_cast<size_t>(i)];
        if (!hit) continue;
        auto* soldier = hit->sceneObject().GetComponentInParent<SoldierBehaviour>();
        if (soldier && !soldier->isDead) soldier->Defence(attackP, attackV);
    }
    // Touching a collider is enough for the shake, even if no living soldier was hit.
    if (n > 0)
        if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(3, 0.2f);
    scene().Destroy(sceneObject());
}

/*
 * Runs a bomb strike from its first drop to its own removal. Start launches a routine that spawns
 * bombs one by one, and each bomb is given a reference to the strike, through which its contact
 * comes back as BombExplosion. SpawnedCount links the two: once it reaches spawnCount, the next
 * explosion begins the shutdown. Separately, the trigger volume deals the damage to soldiers and
 * towers that enter it.
 */
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include <vector>

using platform::Vector3;

void BombBehaviour::Start() {
    thisBehaviour = this;
    // BombExplosion passes this same name to Invoke, so the two strings must match.
    ExposeOperation("ParticleFree", [this] { ParticleFree(); });
    StartRoutine(BombSpawner());
}

// With SpawnerTime starting at 2, the second bomb follows the first after 2 seconds and the third
// follows after 1.5. An artillery strike also waits before each drop, so its first bomb falls
// after 2 seconds and its second 3.5 seconds later (2 + 1.5).
platform::Routine BombBehaviour::BombSpawner() {
    while (SpawnedCount < spawnCount) {
        if (artilleryStrike) co_await platform::WaitForSeconds{SpawnerTime};
        SpawnBomb(centerSpawn);
        SpawnedCount += 1;
        co_await platform::WaitForSeconds{SpawnerTime};
        SpawnerTime -= 0.5f;
    }
}

// squareSize.y is the extent along z, and the area is centred on the strike: at x = 4 with a width
// of 6, x falls between 1 and 7.
Vector3 BombBehaviour::GetRandomPositions() {
    platform::Random& r = platform::Random::Current();
    Vector3 p = transform().position();
    float x = r.Range(p.x - squareSize.x / 2, p.x + squareSize.x / 2);
    float z = r.Range(p.z - squareSize.y / 2, p.z + squareSize.y / 2);
    return {x, kDropHeight, z};
}

void BombBehaviour::SpawnBomb(bool center) {
    if (!BombTemplate) return;
    Vector3 at = center ? transform().position() + Vector3{0, kDropHeight, 0} : GetRandomPositions();
    platform::SceneObject& o = BombTemplate.Instantiate(scene(), at, BombTemplate.rotation());
    bomb = o.GetComponent<BombControl>();
    if (bomb) bomb->SetBomb(this);
    if (auto* body = o.GetComponent<platform::Rigidbody>()) body->AddForce(Vector3{0, -1000, 0});
}

void BombBehaviour::BombExplosion(Vector3 Pose) {
    if (BombExplosionTemplate)
        BombExplosionTemplate.Instantiate(scene(), Pose, BombExplosionTemplate.rotation(), &transform());
    if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(3, 0.5f);
    if (SpawnedCount < spawnCount || ending_) return;
    // The first explosion after the last drop ends the strike; its explosions outlive it.
    ending_ = true;
    if (transform().childCount() > 0) transform().GetChild(0).sceneObject().SetActive(false);
    // The explosions are children of the strike, so they must be detached at 0.5 seconds, before
    // the strike is destroyed at 1 second and takes its remaining children with it.
    Invoke("ParticleFree", 0.5f);
    scene().Destroy(sceneObject(), 1.0f);
}

void BombBehaviour::ParticleFree() {
    // Works on a copy because SetParent changes the child list. The loop starts at 1 to leave the
    // marker, child 0, with the strike.
    std::vector<platform::Transform*> children(transform().children().begin(), transform().children().end());
    for (size_t i = 1; i < children.size(); ++i)
        children[i]->SetParent(nullptr, true);
}

void BombBehaviour::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& o = other.sceneObject();
    if (o.CompareTag("Soldier")) {
        auto* soldier = o.GetComponentInParent<SoldierBehaviour>();
        if (!soldier) return;
        // A strike of the player's side (true) hits the enemy layer and the other way round;
        // artillery skips the layer check.
        bool hit = artilleryStrike || (side ? EnemyLayer : PlayerLayer).Contains(o.layer());
        if (hit) soldier->BombEffect(bombIndex, bombDamage);
    } else if (o.CompareTag("Tower")) {
        if (auto* tower = o.GetComponentInParent<TowerBehaviour>()) tower->TakeDamage(10);
    }
}

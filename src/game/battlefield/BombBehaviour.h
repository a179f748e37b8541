#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

class BombControl;

// A bomb strike on the lane: drops a series of bombs from high above onto its area at shrinking intervals;
// soldiers of the opposing side (of both sides in artillery mode) and towers touching its trigger volume are
// hit. Its first child is the area's marker, hidden when the strike ends.
class BombBehaviour : public platform::Behaviour, public platform::TriggerListener {
public:
    // Authored.
    platform::Template BombExplosionTemplate;
    platform::Template BombTemplate;
    platform::LayerMask PlayerLayer, EnemyLayer; // the layers of the two sides' soldiers
    float bombDamage = 0;
    int bombIndex = 0;
    int spawnCount = 0;
    bool centerSpawn = false;
    bool artilleryStrike = false;
    platform::Vector2 squareSize;

    platform::Ref<BombBehaviour> thisBehaviour;
    bool side = false;
    int SpawnedCount = 0;
    float SpawnerTime = 2;
    platform::Ref<BombControl> bomb;

    // The height the bombs fall from.
    static constexpr float kDropHeight = 51;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void SetSide(bool sideValue) { side = sideValue; }
    void SpawnBomb(bool center);
    platform::Vector3 GetRandomPositions();
    void BombExplosion(platform::Vector3 Pose);
    void ParticleFree();

private:
    platform::Routine BombSpawner();
    bool ending_ = false;
};

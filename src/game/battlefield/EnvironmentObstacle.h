#pragma once
#include "game/battlefield/ObstacleType.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include <vector>

// An obstacle object on the field: a river slows the soldiers in it, a bridge steers them onto it, and a
// mine field goes off half a second after the first soldier steps in, killing those still inside. It acts
// on soldiers of both sides.
class EnvironmentObstacle : public platform::Behaviour, public platform::TriggerListener {
public:
    ObstacleType obstacleType = ObstacleType::ArtileryStrike;
    platform::Template Explosion; // one mine's explosion
    std::vector<platform::Ref<platform::SceneObject>> Soldiers;
    bool explosion = false;

    // Seconds from the first step into a mine field to its explosion.
    static constexpr float kMineDelay = 0.5f;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void ExplosionMine();
};

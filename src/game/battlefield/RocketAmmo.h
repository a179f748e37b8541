#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class SoldierBehaviour;
class TowerBehaviour;

// A rocket, tank shell or carrier shot. This first cut records what it was fired at and removes itself;
// flight, explosion and damage come with the projectiles' own change.
class RocketAmmo : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> target;
    platform::Ref<SoldierBehaviour> enemy;
    platform::Ref<TowerBehaviour> tower;
    float attackPower = 0, attackValue = 0;
    float lifetime = 2.0f; // authored: seconds until a shot that hit nothing is removed

    void StartRocketLaunchEnemy(platform::SceneObject& targetObject, SoldierBehaviour* enemyTarget,
                                float power, float value);
    void StartRocketLaunchTower(platform::SceneObject& targetObject, TowerBehaviour* towerTarget, float power,
                                float value);
};

#include "game/battlefield/RocketAmmo.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"

void RocketAmmo::StartRocketLaunchEnemy(platform::SceneObject& targetObject, SoldierBehaviour* enemyTarget,
                                        float power, float value) {
    target = targetObject;
    enemy = enemyTarget;
    attackPower = power;
    attackValue = value;
    scene().Destroy(sceneObject(), lifetime);
}

void RocketAmmo::StartRocketLaunchTower(platform::SceneObject& targetObject, TowerBehaviour* towerTarget,
                                        float power, float value) {
    target = targetObject;
    tower = towerTarget;
    attackPower = power;
    attackValue = value;
    scene().Destroy(sceneObject(), lifetime);
}

#include "game/battlefield/GrenadeBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"

void GrenadeBehaviour::MoveToEnemy(SoldierBehaviour* target) {
    enemy = target;
    scene().Destroy(sceneObject(), lifetime);
}

#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class SoldierBehaviour;

// A thrown grenade. This first cut records its target and removes itself; the flight and the blast come
// with the projectiles' own change.
class GrenadeBehaviour : public platform::Behaviour {
public:
    platform::Ref<SoldierBehaviour> enemy;
    float lifetime = 2.0f; // authored

    void MoveToEnemy(SoldierBehaviour* target);
};

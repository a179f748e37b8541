#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

class SoldierBehaviour;

namespace Skill {

// A thrown grenade: flies a high arc to where its target stood at the throw, then hurts every soldier on
// the enemy layers within its range.
class GrenadeBehaviour : public platform::Behaviour {
public:
    // Authored.
    platform::Template BombExplosion;
    float range = 2.0f;
    platform::LayerMask whatIsEnemy; // layers of the soldiers hit

    // The height over the flight's normalized time, written at the throw.
    platform::AnimationCurve heightCurve;

    void MoveToEnemy(SoldierBehaviour* soldierBehaviour);
    void CheckEnemy();

private:
    platform::Routine Throw(platform::Vector3 target);
};

} // namespace Skill

#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class SoldierCombat;
class SoldierAnimatorController;
class SoldierMovement;

// Sits on an animated part of a soldier and passes the animations' events back to the soldier.
class AnimatorTriggers : public platform::Component {
public:
    platform::Ref<SoldierCombat> soldier_Combat;
    platform::Ref<SoldierAnimatorController> soldier_Animator_Controller;
    platform::Ref<SoldierMovement> soldier_Movement;

    void Awake() override;
    void Start() override;

    void AttackEvent();
    void DownEvent();
    void UpEvent();

private:
    void Find();
};

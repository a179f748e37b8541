/*
 * Relays animation events to the soldier's combat, animator and movement components. Awake
 * publishes the three handlers by name, and Start looks up the receivers among the parents. An
 * event that finds its receiver missing repeats the lookup and is dropped if that fails too.
 */
#include "game/soldiers/AnimatorTriggers.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"

void AnimatorTriggers::Awake() {
    // The strings are the names the events are called by; renaming one cuts off the animations
    // that use it.
    ExposeOperation("AttackEvent", [this] { AttackEvent(); });
    ExposeOperation("DownEvent", [this] { DownEvent(); });
    ExposeOperation("UpEvent", [this] { UpEvent(); });
}

void AnimatorTriggers::Start() {
    Find();
}

void AnimatorTriggers::Find() {
    soldier_Combat = sceneObject().GetComponentInParent<SoldierCombat>(true);
    soldier_Animator_Controller = sceneObject().GetComponentInParent<SoldierAnimatorController>(true);
    soldier_Movement = sceneObject().GetComponentInParent<SoldierMovement>(true);
}

void AnimatorTriggers::AttackEvent() {
    if (!soldier_Combat) Find();
    if (soldier_Combat) soldier_Combat->AttackEnemy();
}

void AnimatorTriggers::DownEvent() {
    if (!soldier_Animator_Controller) Find();
    if (soldier_Animator_Controller) soldier_Animator_Controller->AnimBool("Down", false);
}

void AnimatorTriggers::UpEvent() {
    if (!soldier_Movement) Find();
    if (soldier_Movement) soldier_Movement->JumpTrigger();
}

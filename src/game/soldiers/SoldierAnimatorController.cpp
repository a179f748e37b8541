/*
 * Keeps anim pointed at the animation controller of the part in use and forwards parameters to it.
 * SetCharacterAnim looks the part up afresh each time, because a new kind may use another part.
 * AnimBool searches only while anim is empty, and AnimTrigger and ResetAnimator do nothing without
 * it.
 */
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierTree.h"

void SoldierAnimatorController::FindAnimator() {
    if (!soldier_Behaviour) soldier_Behaviour = GetComponent<SoldierBehaviour>();
    platform::Transform* part = nullptr;
    if (soldier_Behaviour && soldier_Behaviour->Mechanized) {
        int body = SoldierTree::VehicleBodyOf(soldier_Behaviour->soldierIndex);
        part = SoldierTree::Find(transform(), {{SoldierTree::kVehicles, body}});
    } else {
        part = SoldierTree::Find(transform(), {{SoldierTree::kFigure}});
    }
    anim = part ? part->sceneObject().GetComponent<platform::AnimController>() : nullptr;
}

void SoldierAnimatorController::AnimBool(std::string_view Value1, bool Value2) {
    if (!anim) FindAnimator();
    if (anim) anim->SetBool(Value1, Value2);
}

void SoldierAnimatorController::AnimTrigger(std::string_view Value1) {
    if (anim) anim->SetTrigger(Value1);
}

// Anything outside 1 to 6 gives 0. Index 4 gives 2; vehicle index 9 arrives here as body 2 and
// gives 0.
int SoldierAnimatorController::GunIndexFor(int Index) {
    static constexpr int kGunIndex[] = {0, 1, 0, 1, 2, 1, 2};
    return Index >= 1 && Index <= 6 ? kGunIndex[Index] : 0;
}

void SoldierAnimatorController::SetCharacterAnim(int Index) {
    FindAnimator();
    if (anim) anim->SetInteger("GunIndex", GunIndexFor(Index));
}

void SoldierAnimatorController::ResetAnimator() {
    if (!anim) return;
    anim->Rebind();
    anim->Update(1.0f);
}

/*
 * Picks the animated part that stands for the soldier's current kind and passes parameters to its
 * state machine. The part found is kept in anim until SetCharacterAnim searches again, which the
 * hub calls whenever the kind changes.
 */
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierBehaviour.h"

void SoldierAnimatorController::FindAnimator() {
    if (!soldier_Behaviour) soldier_Behaviour = GetComponent<SoldierBehaviour>();
    platform::Transform& root = transform();
    platform::Transform* part = nullptr;
    if (soldier_Behaviour && soldier_Behaviour->Mechanized) {
        // Vehicle bodies are children of the second child: index 7 is body 0 and index 9 is body
        // 2. Both Mechanized and soldierIndex must be set before this runs.
        int body = soldier_Behaviour->soldierIndex - 7;
        if (root.childCount() > 1 && body >= 0 && body < root.GetChild(1).childCount())
            part = &root.GetChild(1).GetChild(body);
    } else if (root.childCount() > 0) {
        part = &root.GetChild(0);
    }
    anim = part ? part->sceneObject().GetComponent<platform::AnimController>() : nullptr;
}

void SoldierAnimatorController::AnimBool(std::string_view Value1, bool Value2) {
    if (!anim) FindAnimator();
    if (anim) anim->SetBool(Value1, Value2);
}

void SoldierAnimatorController::AnimTrigger(std::string_view Value1) {
    // Unlike AnimBool this does not search, so a trigger sent before the animator is known is
    // lost.
    if (anim) anim->SetTrigger(Value1);
}

int SoldierAnimatorController::GunIndexFor(int Index) {
    static constexpr int kGunIndex[] = {0, 1, 0, 1, 2, 1, 2};
    // Index 4 gives 2; 0 and anything past 6 give 0.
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

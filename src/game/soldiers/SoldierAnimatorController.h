#pragma once
#include "platform/anim/AnimController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <string_view>

class SoldierBehaviour;

// Finds the soldier's current animation state machine (the figure's, or the shown vehicle's) and sets
// its parameters.
class SoldierAnimatorController : public platform::Component {
public:
    platform::Ref<SoldierBehaviour> soldier_Behaviour;
    platform::Ref<platform::AnimController> anim;

    void AnimBool(std::string_view Value1, bool Value2);
    void AnimTrigger(std::string_view Value1);
    void SetCharacterAnim(int Index);
    void ResetAnimator();

    // The "GunIndex" value for a figure index (or a vehicle body index).
    static int GunIndexFor(int Index);

private:
    void FindAnimator();
};

#pragma once
#include "platform/anim/AnimController.h"
#include "platform/scene/Component.h"
#include <string_view>

// Sets parameters on the bases' animations for the spawn manager.
class SpawnerAnimatorController : public platform::Component {
public:
    void AnimBool(std::string_view Value1, bool Value2, platform::AnimController* anim) {
        if (anim) anim->SetBool(Value1, Value2);
    }
    void AnimTrigger(std::string_view Value1, platform::AnimController* anim) {
        if (anim) anim->SetTrigger(Value1);
    }
};

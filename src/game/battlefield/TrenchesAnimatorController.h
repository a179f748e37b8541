#pragma once
#include "platform/anim/AnimController.h"
#include "platform/scene/Behaviour.h"
#include <string>

// Sets the parameters of a trench's button and flag animations.
class TrenchesAnimatorController : public platform::Behaviour {
public:
    void AnimBool(const std::string& Value1, bool Value2, platform::AnimController* anim) {
        if (anim) anim->SetBool(Value1, Value2);
    }
    void AnimTrigger(const std::string& Value1, platform::AnimController* anim) {
        if (anim) anim->SetTrigger(Value1);
    }
};

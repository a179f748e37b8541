#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// An on-screen hand that follows the pointer, closes while the pointer is held, and sways with its motion.
// It goes where the UI camera maps the pointer, or, without one, to the pointer's place on its screen canvas.
class HandController : public platform::Behaviour {
public:
    // Authored.
    platform::Ref<platform::AnimController> _animator;
    bool _hideMouse = false, _swayActive = false;
    float intensity = 0, smooth = 0;
    platform::Ref<platform::Camera> UICamera;

    platform::Quaternion origin_rotation;
    bool _isHolding = false;

    void Start() override;
    void Update() override;
    void SetAnimator();
    void UpdateSway();
};

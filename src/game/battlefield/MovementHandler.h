#pragma once
#include "platform/anim/AnimController.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <optional>

class InGameUI;

// A runner: moves forward while the level plays and swerves its player sideways as the pointer drags, never
// beyond the swerve range.
class MovementHandler : public platform::Behaviour {
public:
    // Authored.
    platform::Ref<platform::SceneObject> player;
    float speed = 0, swerveRange = 0, swerveSpeed = 0, rotationSpeed = 0;
    platform::Ref<platform::AnimController> anim;

    platform::Ref<InGameUI> inGameUI;
    std::optional<float> lastPos; // pointer x of the previous frame

    void Start() override;
    void Update() override;
    void HandleMovement();
};

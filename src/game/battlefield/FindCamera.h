#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// A billboard: tilts its object towards the main camera's height without turning it sideways.
class FindCamera : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> cameraMain;

    void Start() override;
    void Update() override;
};

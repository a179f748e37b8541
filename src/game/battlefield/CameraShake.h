#pragma once
#include "platform/render/CameraRig.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"

// The scene's camera shake: raises the camera rig's noise amplitude and lets it fall linearly to zero.
class CameraShake : public platform::Behaviour {
public:
    // The shake of the active scene (absent once it or its scene is gone).
    static CameraShake* Instance();

    platform::Ref<platform::CameraRig> virtualCamera;
    float shakeTimer = 0;
    float shakeTimerTotal = 0;
    float startingIntensity = 0;

    void Awake() override;
    void Update() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void ShakeCamera(float intensity, float time);
    float amplitude() const;
};

/*
 * Drives the camera rig's noise amplitude from a countdown. ShakeCamera sets the amplitude and
 * timer, and Update lowers both each frame; a new shake replaces a running one rather than adding
 * to it.
 */
#include "game/battlefield/CameraShake.h"
#include "platform/core/Clock.h"
#include "platform/core/Mathf.h"
#include "platform/scene/SceneSingleton.h"

CameraShake* CameraShake::Instance() {
    return platform::SceneSingleton<CameraShake>::Instance();
}

void CameraShake::Awake() {
    platform::SceneSingleton<CameraShake>::Replace(*this);
    virtualCamera = GetComponent<platform::CameraRig>();
}

void CameraShake::ShakeCamera(float intensity, float time) {
    if (virtualCamera) virtualCamera->SetAmplitudeGain(intensity);
    startingIntensity = intensity;
    shakeTimerTotal = time;
    shakeTimer = time;
}

void CameraShake::Update() {
    if (shakeTimer <= 0) return;
    shakeTimer -= platform::Clock::Current().deltaTime();
    // For ShakeCamera(3, 0.5f), 0.25 seconds in, f is 0.5 and the amplitude 1.5. The clamp makes
    // the last frame, where the timer passes zero, write exactly 0.
    float f = shakeTimerTotal > 0 ? platform::Mathf::Clamp01(1.0f - shakeTimer / shakeTimerTotal) : 1.0f;
    if (virtualCamera) virtualCamera->SetAmplitudeGain(startingIntensity * (1.0f - f));
}

float CameraShake::amplitude() const {
    return virtualCamera ? virtualCamera->amplitudeGain() : 0.0f;
}

void CameraShake::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(shakeTimer);
    hash.Add(shakeTimerTotal);
    hash.Add(startingIntensity);
}

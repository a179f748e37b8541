#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>

namespace platform {

// Holds its object's base pose (local position and rotation) and, in late update, perturbs it with smooth
// noise: a position offset along the object's own axes and a pitch/yaw/roll offset. The noise's size is
// scaled by the amplitude gain (0: exactly the base pose) and its speed by the frequency gain. Put it on
// the camera's object or on its parent.
//
// The noise runs in scaled time: a pause freezes the view like the rest of the game, and a speed-up makes
// a shake as quick as its shortened timer. Moving the object from elsewhere sets a new base pose.
class CameraRig : public Behaviour {
public:
    Vector3 positionAmplitude{0.08f, 0.08f, 0.04f}; // world units at gain 1
    Vector3 rotationAmplitude{0.8f, 0.8f, 0.4f};    // degrees at gain 1
    float frequency = 8.0f;                         // noise cycles per second at frequency gain 1
    uint32_t noiseSeed = 1;

    float amplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float g) { amplitudeGain_ = g; }
    void SetFrequencyGain(float g) { frequencyGain_ = g; }

    Vector3 basePosition() const { return basePosition_; }
    Quaternion baseRotation() const { return baseRotation_; }

    // The offsets applied at the last late update (zero at gain 0).
    Vector3 positionOffset() const { return positionOffset_; }
    Vector3 rotationOffset() const { return rotationOffset_; }

    // Smooth noise in [-1, 1] of one channel at a time (in noise cycles).
    static float Noise(uint32_t seed, int channel, double t);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void CaptureBaseIfMoved();
    void Apply();

    float amplitudeGain_ = 0;
    float frequencyGain_ = 1;
    double noiseTime_ = 0;
    Vector3 basePosition_;
    Quaternion baseRotation_;
    Vector3 written_;
    Quaternion writtenRotation_;
    Vector3 positionOffset_, rotationOffset_;
};

} // namespace platform

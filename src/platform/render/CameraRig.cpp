/*
 * Shakes an object about a base pose by writing noise offsets into its transform. Since the
 * transform then holds the shaken pose, the rig remembers what it last wrote and takes a differing
 * value as a new base. That capture must come before Apply, which overwrites both the transform
 * and the remembered pose.
 */
#include "platform/render/CameraRig.h"
#include "platform/core/Clock.h"
#include "platform/scene/Transform.h"
#include <cmath>

namespace platform {

namespace {
// A hashed gradient in [-1, 1] for a lattice point of one channel.
float Gradient(uint32_t seed, int channel, int64_t i) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) << 32) ^
                 static_cast<uint64_t>(channel) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The top 24 bits divided by 2^23 lie in [0, 2), so the result is at least -1 and below 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 23) - 1.0f;
}
} // namespace

float CameraRig::Noise(uint32_t seed, int channel, double t) {
    // One-dimensional gradient noise: |value| <= 0.5, doubled to fill [-1, 1].
    double cell = std::floor(t);
    // Rounding down keeps the fraction positive for negative t: -0.25 falls in cell -1 with f =
    // 0.75.
    auto i = static_cast<int64_t>(cell);
    auto f = static_cast<float>(t - cell);
    float a = Gradient(seed, channel, i) * f;
    float b = Gradient(seed, channel, i + 1) * (f - 1.0f);
    // This fade has zero slope at both ends, so neighbouring cells join smoothly; f = 0.5 gives s
    // = 0.5.
    float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return 2.0f * (a + (b - a) * s);
}

void CameraRig::Awake() {
    basePosition_ = written_ = transform().localPosition();
    baseRotation_ = writtenRotation_ = transform().localRotation();
}

void CameraRig::CaptureBaseIfMoved() {
    Transform& t = transform();
    // Position and rotation are compared separately: if only one was moved, the other's shaken
    // value must not become its base.
    if (t.localPosition() != written_) basePosition_ = t.localPosition();
    if (t.localRotation() != writtenRotation_) baseRotation_ = t.localRotation();
}

void CameraRig::LateUpdate() {
    CaptureBaseIfMoved();
    // Adding up the time lets a new frequency change the speed from here on without a jump in the
    // noise.
    noiseTime_ += static_cast<double>(deltaTime()) * frequency * frequencyGain_;
    Apply();
}

void CameraRig::Apply() {
    Transform& t = transform();
    if (amplitudeGain_ == 0) {
        positionOffset_ = rotationOffset_ = Vector3::zero();
        if (t.localPosition() != basePosition_ || t.localRotation() != baseRotation_)
            t.SetLocalPositionAndRotation(basePosition_, baseRotation_);
    } else {
        Vector3 p, r;
        for (int c = 0; c < 3; ++c) {
            p[c] = Noise(noiseSeed, c, noiseTime_) * positionAmplitude[c] * amplitudeGain_;
            // Channels 3 to 5 keep the rotation noise independent of the position noise in 0 to 2.
            r[c] = Noise(noiseSeed, c + 3, noiseTime_) * rotationAmplitude[c] * amplitudeGain_;
        }
        positionOffset_ = p;
        rotationOffset_ = r;
        t.SetLocalPositionAndRotation(basePosition_ + baseRotation_ * p,
                                      baseRotation_ * Quaternion::Euler(r));
    }
    // Read back what the transform keeps (it normalises rotations), to notice moves made elsewhere.
    written_ = t.localPosition();
    writtenRotation_ = t.localRotation();
}

void CameraRig::OnDisable() {
    CaptureBaseIfMoved();
    // A gain of zero makes Apply restore the exact base pose; the saved gain then lets the shake
    // resume once the rig is enabled again.
    float gain = amplitudeGain_;
    amplitudeGain_ = 0;
    Apply();
    amplitudeGain_ = gain;
}

} // namespace platform

/*
 * Stateless inline scalar helpers for clamping, interpolation, comparison and rounding. Lerp and
 * InverseLerp pass their factor through Clamp01, while LerpUnclamped extrapolates beyond its ends.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

// Scalar maths with the engine's conventions (degrees at the interface, halves-to-even rounding).
namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Equal ends give 0 rather than a division by zero. The ends may also run downwards: from 20 to
// 10, the value 15 gives -5 / -10 = 0.5.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// The tolerance grows with the larger magnitude; the tiny floor lets two zeros pass the strict
// comparison.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Rounds halves to the even neighbour, as the engine's maths library does.
inline float Round(float v) {
    return std::nearbyint(v);
}
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
// Returning target within the last step prevents overshoot: 9 towards 10 by 3 gives 10.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
} // namespace Mathf

} // namespace platform

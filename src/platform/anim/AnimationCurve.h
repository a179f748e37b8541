#pragma once
#include "platform/core/Forward.h"
#include <vector>

namespace platform {

// One key of a curve: the value at a time, with the slopes coming in and going out.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr bool operator==(const Keyframe&) const = default;
};

// A value over time: cubic Hermite segments between keys (tangents scaled by the segment's length); the
// end values hold before the first and after the last key. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts in time order; returns the new key's index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Replaces key i, re-sorting; returns its new index, or -1 (and no change) when i is out of range or
    // another key already sits at the new time.
    int MoveKey(int index, Keyframe key);
    // Rewrites the value of key i, keeping its time and tangents; false when i is out of range.
    bool SetKeyValue(int index, float value);

    // Named shapes between (t0, v0) and (t1, v1):
    // a straight line (both tangents are the slope);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // an S from rest to rest (zero tangents);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // leaves fast, overshoots by 10% of the span at 58% of the time, settles at rest (the usual out-back
    // easing with overshoot 1.70158, as three keys);
    static AnimationCurve OutBack(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    // starts at rest and ends at slope pi/2 of the unit span (a quarter sine, as two keys).
    static AnimationCurve InSine(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

    // From a data file: a shape {"shape": "linear"|"easeInOut"|"outBack"|"inSine", "start": [t, v],
    // "end": [t, v]} (ends default to [0, 0] and [1, 1]), or {"keys": [...]}, or a bare array of keys; a key
    // is [time, value], [time, value, inTangent, outTangent] or {"time", "value", "inTangent",
    // "outTangent"}. Throws DataError naming the file and field.
    static AnimationCurve FromData(const DataNode& node);

private:
    std::vector<Keyframe> keys_;
};

} // namespace platform

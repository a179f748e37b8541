/*
 * Evaluates and edits keyframed curves and builds them from named shapes or JSON. Evaluate and
 * AddKey use binary search, so the keys must stay ordered by time: the constructor sorts, AddKey
 * inserts in place, and MoveKey goes through AddKey. The named shapes are just two or three keys
 * with chosen tangents, so one cubic formula serves every curve. FromData passes what Read builds
 * through Finite, a range check that curves built directly in code do not get.
 */
#include "platform/anim/AnimationCurve.h"
#include "platform/core/DataFile.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {
// More keys than an authored curve could need.
constexpr size_t kMaxKeys = 1024;

// Looks at the time alone, so keys at one time count as equal and the stable sort leaves them in
// the order given.
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

[[noreturn]] void Fault(const DataNode& node, const std::string& what) {
    throw DataError(node.file() + ": field '" + node.path() + "': " + what);
}

Keyframe KeyFromData(const DataNode& node) {
    const Json& j = node.json();
    if (j.IsArray()) {
        // Tangents come as a pair or not at all: [0.5, 2] is a key with flat tangents, and three
        // numbers are refused.
        if (j.Size() != 2 && j.Size() != 4)
            node.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
        Keyframe k{node[size_t{0}].Float(), node[size_t{1}].Float(), 0, 0};
        if (j.Size() == 4) {
            k.inTangent = node[size_t{2}].Float();
            k.outTangent = node[size_t{3}].Float();
        }
        return k;
    }
    if (!j.IsObject()) node.Fail("a key [time, value] or {\"time\", \"value\"}");
    for (const std::string& key : node.Keys())
        if (key != "time" && key != "value" && key != "inTangent" && key != "outTangent")
            Fault(node, "unknown field '" + key + "'");
    return {node["time"].Float(), node["value"].Float(), node.Float("inTangent", 0),
            node.Float("outTangent", 0)};
}

AnimationCurve KeysFromData(const DataNode& list) {
    if (!list.json().IsArray()) list.Fail("an array of keys");
    if (list.Size() == 0) list.Fail("at least one key");
    list.SizeAtMost(kMaxKeys);
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < list.Size(); ++i) {
        DataNode k = list[i];
        keys.push_back(KeyFromData(k));
        // Data must already be in order; it is not quietly sorted. Equal times fail too, and the
        // fault names the later key of the pair.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) Fault(k, "key times must increase");
    }
    return AnimationCurve(std::move(keys));
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

// Clamps outside the keys, otherwise finds the two keys around t and blends their values and
// slopes with the cubic Hermite weights.
float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    // NaN reads as before the first key.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key later than t ends the segment; keys with NaN times can leave none, or none before.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    // For ordered times a.time <= t < b.time, so the span is above 0 and s starts at 0. With keys
    // at 0, 1, 1, 2 and t = 1, the second key at 1 is the left end, so a repeated time makes a
    // step and not a division by zero.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float span = b.time - a.time;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s covers the whole segment, hence the factor
    // span: a slope of 2 over a span of 3 counts as 6.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    // The index is taken before the insert, which may move the storage and invalidate the
    // iterator.
    auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

// Clashes are ruled out before the erase; if AddKey refused afterwards, the key would be lost. The
// moved key is left out of the test, so it may keep its time. With keys at 0, 1, 2, moving key 0
// to 1.5 returns 1, because the erase shifts the others down first.
int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

// The time is untouched, so the order holds without sorting again.
bool AnimationCurve::SetKeyValue(int index, float value) {
    if (index < 0 || index >= length()) return false;
    keys_[static_cast<size_t>(index)].value = value;
    return true;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope the cubic becomes a straight line: from (0, 0) to (2,
    // 4) the slope is 2 and the value at 1 is 2. Equal times would divide by zero, so they get
    // slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Zero tangents reduce the cubic to 3s^2 - 2s^3: a quarter of the way along, the value has
    // covered 0.15625 of the change.
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::OutBack(float t0, float v0, float t1, float v1) {
    // The unit shape f(s) = 1 + 2.70158 (s - 1)^3 + 1.70158 (s - 1)^2: slope 4.69158 at 0, peak 1.1 at
    // s = 0.58, slope 0 at 1.
    float dt = t1 - t0, dv = v1 - v0;
    // Multiplying by dv / dt stretches the unit slope to the real span. From (0, 0) to (2, 10) the
    // start slope is about 23.46 and the middle key sits at (1.16, 11).
    float slope = dt != 0 ? 4.69158f * dv / dt : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t0 + 0.58f * dt, v0 + 1.1f * dv, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::InSine(float t0, float v0, float t1, float v1) {
    // The unit shape f(s) = 1 - cos(s pi / 2): slope 0 at 0, pi / 2 at 1.
    float dt = t1 - t0, dv = v1 - v0;
    float slope = dt != 0 ? 1.5707963f * dv / dt : 0.0f;
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, slope, slope}});
}

namespace {
// A curve read from data must give finite values everywhere: a key's value and tangents are finite, and so
// is every segment's bound |a| + |b| + span (|a's out tangent| + |b's in tangent|), which the cubic never
// exceeds. A short step to a large value (a slope past the float range) is refused here, not drawn as NaN.
const AnimationCurve& Finite(const AnimationCurve& curve, const DataNode& node) {
    const auto& keys = curve.keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        // Catches shapes whose slope overflowed: a line rising 1e38 in 0.001 would need slope
        // 1e41, which is infinite as a float.
        if (!std::isfinite(k.value) || !std::isfinite(k.inTangent) || !std::isfinite(k.outTangent))
            Fault(node, "the curve's slope is out of range (a large change over a short time)");
        if (i == 0) continue;
        const Keyframe& a = keys[i - 1];
        // Worked in double because the bound itself could overflow a float: values of 3e38 at both
        // ends add up to 6e38, which is then seen to exceed the float limit.
        double span = static_cast<double>(k.time) - a.time;
        double bound = std::fabs(static_cast<double>(a.value)) + std::fabs(static_cast<double>(k.value)) +
                       span * (std::fabs(static_cast<double>(a.outTangent)) +
                               std::fabs(static_cast<double>(k.inTangent)));
        if (!(bound <= std::numeric_limits<float>::max()))
            Fault(node, "the curve's values between its keys are out of range");
    }
    return curve;
}
} // namespace

namespace {
AnimationCurve Read(const DataNode& node) {
    const Json& j = node.json();
    if (j.IsArray()) return KeysFromData(node);
    if (!j.IsObject()) node.Fail("a curve: {\"shape\": ...}, {\"keys\": [...]} or an array of keys");
    // "keys" is tested first, so a node holding both "keys" and "shape" is refused as having an
    // extra field.
    if (node.Has("keys")) {
        for (const std::string& key : node.Keys())
            if (key != "keys") Fault(node, "unknown field '" + key + "' beside 'keys'");
        return KeysFromData(node["keys"]);
    }
    if (!node.Has("shape")) Fault(node, "a curve needs 'shape' or 'keys'");
    for (const std::string& key : node.Keys())
        if (key != "shape" && key != "start" && key != "end") Fault(node, "unknown field '" + key + "'");
    auto point = [&](const char* key, float t, float v) {
        if (!node.Has(key)) return std::pair{t, v};
        DataNode p = node[key];
        if (!p.json().IsArray() || p.Size() != 2) p.Fail("[time, value]");
        return std::pair{p[size_t{0}].Float(), p[size_t{1}].Float()};
    };
    auto [t0, v0] = point("start", 0, 0);
    auto [t1, v1] = point("end", 1, 1);
    // Guarantees the shapes a positive time span. A start of [2, 0] with no end fails, because the
    // end defaults to time 1; the fault then names the whole curve, as there is no "end" field to
    // point at.
    if (!(t1 > t0))
        Fault(node.Has("end") ? node["end"] : node, "the end time must be later than the start time");
    DataNode shape = node["shape"];
    std::string name = shape.String();
    if (name == "linear") return AnimationCurve::Linear(t0, v0, t1, v1);
    if (name == "easeInOut") return AnimationCurve::EaseInOut(t0, v0, t1, v1);
    if (name == "outBack") return AnimationCurve::OutBack(t0, v0, t1, v1);
    if (name == "inSine") return AnimationCurve::InSine(t0, v0, t1, v1);
    Fault(shape, "unknown shape '" + name + "' (expected linear, easeInOut, outBack or inSine)");
}
} // namespace

AnimationCurve AnimationCurve::FromData(const DataNode& node) {
    // Finite returns a reference to Read's temporary, which lives until this statement ends, so
    // the result is copied out in time.
    return Finite(Read(node), node);
}

} // namespace platform

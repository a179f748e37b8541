#pragma once
#include "platform/anim/Tween.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include <optional>

namespace platform {

// What one tween drives; shared by its handles and the TweenSystem (internal to the anim module).
struct TweenState {
    enum class Kind { Rotate, Move, Scale, Punch, Value };
    Kind kind = Kind::Value;
    bool local = false;
    bool hasTarget = false;
    Ref<SceneObject> target;
    Quaternion fromRotation, toRotation;
    Vector3 fromVector, toVector; // move and scale; punch: rest scale and punch
    float fromValue = 0, toValue = 0;
    int halfWaves = 3;
    float duration = 0;
    int64_t elapsed = 0; // clock ticks
    Ease ease = Ease::Linear;
    std::optional<AnimationCurve> curve;
    std::function<void(float)> onValue;
    std::function<void()> onComplete;
    bool active = true;

    // Rotate, move and scale replace a running tween of the same slot on the same object.
    bool SameSlot(const TweenState& o) const {
        auto slot = [](Kind k) { return k == Kind::Punch ? Kind::Scale : k; };
        return kind != Kind::Value && slot(kind) == slot(o.kind) && target == o.target;
    }
};

} // namespace platform

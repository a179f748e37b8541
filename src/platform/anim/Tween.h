#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Forward.h"
#include <functional>
#include <memory>

namespace platform {

struct TweenState;

// Named easing shapes: progress (0 to 1) over normalized time (0 to 1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    OutBack
};
float EaseProgress(Ease ease, float s);

// A handle to a tween: a value driven from its start to a target over a duration, advanced by the scene's
// TweenSystem at the late update step with the scaled delta. It reaches its target exactly when its
// duration has passed (a duration of 0 or less: at the next late update), then calls OnComplete.
// A new rotate, move or scale tween (punch scale counts as scale) on an object replaces the running one of
// the same kind, which ends without completing. A tween whose object is destroyed ends silently; while
// the object is inactive the tween pauses. Start values are read when the tween is made.
class Tween {
public:
    Tween() = default;

    // To a rotation, spherically interpolated, in world space or local to the parent.
    static Tween Rotate(Transform& target, Quaternion rotation, float duration, bool local = false);
    static Tween Move(Transform& target, Vector3 position, float duration, bool local = false);
    static Tween Scale(Transform& target, Vector3 scale, float duration);
    // A pop: the local scale swings out by punch and back to where it was, decaying; halfWaves swings
    // (odd numbers end on a swell). A new punch over a running one keeps the original scale as its rest.
    static Tween PunchScale(Transform& target, Vector3 punch, float duration, int halfWaves = 3);
    // Calls onValue with the value each update (in the active scene; see SetLink).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

    // Ends it now; no OnComplete.
    void Kill();
    bool IsActive() const;
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetEase(Ease ease);
    // Progress = the curve at normalized time; values above 1 overshoot the target.
    Tween& SetEase(AnimationCurve curve);
    // Ties a value tween to an object: it ends with the object and pauses while it is inactive.
    Tween& SetLink(SceneObject& object);

private:
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
    static Tween Start(Transform& target, std::shared_ptr<TweenState> state);
    std::shared_ptr<TweenState> state_;
};

} // namespace platform

/*
 * Builds tween states and hands out handles to them. Each factory reads the start value, fills a
 * TweenState and adds it to the scene's TweenSystem, which does the actual driving; handle and
 * system share that one state, so later calls on the handle take effect at the system's next
 * update. A default handle has no state, and its methods then do nothing.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/TweenState.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include <cmath>

namespace platform {

// Clamps outside 0 to 1, so the ends come out as exact 0 and 1 whatever the shape. In between,
// InOutQuad at 0.75 gives 1 - 2 * 0.0625 = 0.875.
float EaseProgress(Ease ease, float s) {
    if (s <= 0) return 0;
    if (s >= 1) return 1;
    constexpr float pi = Mathf::PI;
    switch (ease) {
    case Ease::Linear:
        return s;
    case Ease::InSine:
        return 1 - std::cos(s * pi / 2);
    case Ease::OutSine:
        return std::sin(s * pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(pi * s)) / 2;
    case Ease::InQuad:
        return s * s;
    case Ease::OutQuad:
        return 1 - (1 - s) * (1 - s);
    case Ease::InOutQuad:
        return s < 0.5f ? 2 * s * s : 1 - 2 * (1 - s) * (1 - s);
    case Ease::InCubic:
        return s * s * s;
    case Ease::OutCubic:
        return 1 - (1 - s) * (1 - s) * (1 - s);
    // Passes 1 before the end and comes back: at s = 0.5, u is -0.5 and the result is 1 - 0.338 +
    // 0.425, about 1.088.
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        float u = s - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return s;
}

// Shared last step of the object tweens. A dead object yields an empty handle and nothing is
// added; otherwise hasTarget makes the system end or pause the tween with its object.
Tween Tween::Start(Transform& target, std::shared_ptr<TweenState> state) {
    SceneObject& obj = target.sceneObject();
    if (!obj.IsAlive()) return Tween();
    state->hasTarget = true;
    state->target = Ref<SceneObject>(obj);
    obj.scene().GetSystem<TweenSystem>().Add(state);
    return Tween(std::move(state));
}

Tween Tween::Rotate(Transform& target, Quaternion rotation, float duration, bool local) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Rotate;
    s->local = local;
    // The start is read in the same space the system later writes to, or the object would jump on
    // the first update.
    s->fromRotation = local ? target.localRotation() : target.rotation();
    s->toRotation = rotation;
    s->duration = duration;
    return Start(target, std::move(s));
}

Tween Tween::Move(Transform& target, Vector3 position, float duration, bool local) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Move;
    s->local = local;
    s->fromVector = local ? target.localPosition() : target.position();
    s->toVector = position;
    s->duration = duration;
    return Start(target, std::move(s));
}

Tween Tween::Scale(Transform& target, Vector3 scale, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Scale;
    s->local = true;
    s->fromVector = target.localScale();
    s->toVector = scale;
    s->duration = duration;
    return Start(target, std::move(s));
}

Tween Tween::PunchScale(Transform& target, Vector3 punch, float duration, int halfWaves) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Punch;
    s->local = true;
    // Set ahead of Start because FindSlot compares targets.
    s->target = Ref<SceneObject>(target.sceneObject());
    s->fromVector = target.localScale();
    // Punching over a running punch must not take its swollen scale as the rest.
    if (target.sceneObject().IsAlive())
        if (auto running = target.sceneObject().scene().GetSystem<TweenSystem>().FindSlot(*s))
            if (running->kind == TweenState::Kind::Punch) s->fromVector = running->fromVector;
    s->toVector = punch;
    s->halfWaves = halfWaves < 1 ? 1 : halfWaves;
    s->duration = duration;
    return Start(target, std::move(s));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    SceneManager& scenes = SceneManager::Current();
    if (!scenes.hasActiveScene()) {
        Log::Warning("a value tween needs an active scene");
        return Tween();
    }
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Value;
    s->fromValue = from;
    s->toValue = to;
    s->duration = duration;
    s->onValue = std::move(onValue);
    scenes.activeScene().GetSystem<TweenSystem>().Add(s);
    return Tween(std::move(s));
}

// Only clears the flag; the system drops the state at its next late update. The list stays
// untouched, so a callback can kill tweens while the system is walking it.
void Tween::Kill() {
    if (state_) state_->active = false;
}

bool Tween::IsActive() const {
    return state_ && state_->active;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) {
        state_->ease = ease;
        // A curve takes precedence over the named ease during updates, so it has to go for this
        // choice to count.
        state_->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (state_) state_->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetLink(SceneObject& object) {
    // The other kinds keep the object they were made for, since it is also the one they write to.
    if (state_ && state_->kind == TweenState::Kind::Value) {
        state_->hasTarget = true;
        state_->target = Ref<SceneObject>(object);
    }
    return *this;
}

} // namespace platform

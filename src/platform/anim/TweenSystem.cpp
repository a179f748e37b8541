/*
 * Drives tween states from elapsed time to a written value. Each late update adds the delta to a
 * tween's elapsed ticks, turns that into progress through its curve or ease, and passes the
 * progress to Apply. Ending a tween, by whatever route, just clears its active flag; the entry is
 * erased at the start of the next pass, which keeps indices valid while callbacks run.
 */
#include "platform/anim/TweenSystem.h"
#include "platform/anim/TweenState.h"
#include "platform/core/Clock.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
void Apply(TweenState& t, SceneObject* obj, float p) {
    // At progress 1 the stored target is written as it is, so interpolation rounding cannot leave
    // the object slightly off.
    bool end = p == 1.0f;
    switch (t.kind) {
    case TweenState::Kind::Rotate: {
        Quaternion q = end ? t.toRotation : Quaternion::SlerpUnclamped(t.fromRotation, t.toRotation, p);
        if (t.local)
            obj->transform().SetLocalRotation(q);
        else
            obj->transform().SetRotation(q);
        break;
    }
    case TweenState::Kind::Move: {
        Vector3 v = end ? t.toVector : Vector3::LerpUnclamped(t.fromVector, t.toVector, p);
        if (t.local)
            obj->transform().SetLocalPosition(v);
        else
            obj->transform().SetPosition(v);
        break;
    }
    case TweenState::Kind::Scale:
        obj->transform().SetLocalScale(end ? t.toVector
                                           : Vector3::LerpUnclamped(t.fromVector, t.toVector, p));
        break;
    case TweenState::Kind::Punch: {
        // A sine of halfWaves half periods, fading linearly. With 3 of them, p = 1/6 gives 1 * 5/6
        // of the punch outward and p = 0.5 gives -1 * 0.5, a dip below the rest scale.
        float swing = end ? 0.0f : std::sin(Mathf::PI * p * static_cast<float>(t.halfWaves)) * (1 - p);
        obj->transform().SetLocalScale(end ? t.fromVector : t.fromVector + t.toVector * swing);
        break;
    }
    case TweenState::Kind::Value:
        if (t.onValue) t.onValue(end ? t.toValue : t.fromValue + (t.toValue - t.fromValue) * p);
        break;
    }
}
} // namespace

TweenSystem::~TweenSystem() = default;

std::shared_ptr<TweenState> TweenSystem::FindSlot(const TweenState& tween) const {
    for (const auto& t : tweens_)
        if (t->active && t->SameSlot(tween)) return t;
    return nullptr;
}

// Value tweens match no slot, so any number of them run side by side.
void TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    for (auto& t : tweens_)
        if (t->active && t->SameSlot(*tween)) t->active = false;
    tweens_.push_back(std::move(tween));
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->active && (!t->hasTarget || t->target);
    }));
}

void TweenSystem::OnLateUpdate(float delta) {
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return !t->active; });
    // The count is fixed up front, so tweens added by callbacks wait for the next pass.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i]; // callbacks may add tweens
        if (!t->active) continue;
        SceneObject* obj = nullptr;
        if (t->hasTarget) {
            obj = t->target.Get();
            if (!obj) {
                t->active = false; // its object is gone: end silently
                continue;
            }
            // Skipped before elapsed grows, so the tween resumes where it paused.
            if (!obj->activeInHierarchy()) continue;
        }
        // Elapsed time in whole ticks, so a tween of k frames' worth of time ends in exactly k updates.
        t->elapsed += SecondsToTicks(delta);
        Ticks duration = SecondsToTicks(t->duration);
        bool done = duration <= 0 || t->elapsed >= duration;
        float s =
            done ? 1.0f : static_cast<float>(static_cast<double>(t->elapsed) / static_cast<double>(duration));
        // A curve may return progress below 0 or above 1, which is why Apply uses the unclamped
        // interpolations.
        float p = t->curve ? t->curve->Evaluate(s) : EaseProgress(t->ease, s);
        Apply(*t, obj, p);
        // The value callback may have killed the tween during Apply; it then ends without
        // completing.
        if (!done || !t->active) continue;
        // Cleared before the callback, which therefore sees the tween as ended. The callback is
        // copied because it may replace onComplete through a handle while it runs.
        t->active = false;
        auto complete = t->onComplete;
        if (complete) complete();
    }
}

} // namespace platform

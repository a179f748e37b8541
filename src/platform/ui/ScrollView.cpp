/*
 * Moves a content rect under drags and the wheel, then lets it glide or spring back. Pointer
 * events place the content at once; LateUpdate runs the spring and glide while no drag is held,
 * and during a drag measures the velocity the glide will start from. Both take the view and
 * content rects from ComputeBounds, ask Offset how far a move would break the bounds, and write
 * through SetContentPosition. LateUpdate ends by storing the position, because the next velocity
 * sample is measured from it.
 */
#include "platform/ui/ScrollView.h"
#include "platform/core/Clock.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectMask.h"
#include <cmath>

namespace platform {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Lo(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Hi(const Rect& r, int axis) {
    return axis == 0 ? r.xMax() : r.yMax();
}
float Len(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}
// A critically damped spring towards target, taking about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A step that would cross the target lands on it with zero velocity, so the spring never
    // overshoots.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
// Dragging past the bounds moves the content less and less.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float s = overStretch < 0.0f ? -1.0f : 1.0f;
    // Approaches viewSize but never reaches it: 100 past the bound in a 550 view gives (1 - 1 /
    // 1.1) * 550 = 50.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * s;
}
} // namespace

RectLayout& ScrollView::ViewRect() const {
    if (RectLayout* v = viewport.Get()) return *v;
    return RectLayout::GetOrAdd(sceneObject());
}

void ScrollView::Start() {
    SceneObject& view = ViewRect().sceneObject();
    if (!view.GetComponent<RectMask>()) view.AddComponent<RectMask>();
    // Seeds the velocity measurement, so the first sample does not count the distance from the
    // origin.
    previousPosition_ = content ? content->anchoredPosition() : Vector2{};
}

void ScrollView::OnDisable() {
    // Without this reset, a drag or glide cut off by disabling would carry on when the view is
    // enabled again.
    dragging_ = false;
    velocity_ = {};
}

Vector2 ScrollView::ParentPixelScale() const {
    RectLayout* parent = content ? content->parentLayout() : nullptr;
    if (!parent) return {1, 1};
    Vector2 s = parent->geometry().pixelScale;
    // Drag divides by this scale, so a zero axis is replaced by 1.
    return {s.x != 0.0f ? s.x : 1.0f, s.y != 0.0f ? s.y : 1.0f};
}

ScrollView::Bounds ScrollView::ComputeBounds() const {
    Bounds b;
    RectLayout* c = content.Get();
    if (!c) return b;
    RectLayout* parent = c->parentLayout();
    Vector2 scale = parent ? parent->canvasGeometry().canvasScale : Vector2{1, 1};
    // The result stays invalid when the scale cannot be divided by; Offset then corrects nothing
    // and the normalized position reads 0.
    if (scale.x == 0.0f || scale.y == 0.0f) return b;
    auto toParent = [&](Rect r) {
        return Rect{r.x / scale.x, r.y / scale.y, r.width / scale.x, r.height / scale.y};
    };
    b.view = toParent(ViewRect().canvasRect());
    b.content = toParent(c->canvasRect());
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = Len(b.view, a) - Len(b.content, a);
        if (excess <= 0.0f) continue;
        // The pivot point stays where it was: content 0 to 100 with pivot 0.5 in a view of 300
        // becomes -100 to 200, and its pivot is still at 50.
        float start = Lo(b.content, a) - excess * At(pivot, a);
        if (a == 0)
            b.content.x = start, b.content.width = b.view.width;
        else
            b.content.y = start, b.content.height = b.view.height;
    }
    b.valid = true;
    return b;
}

Vector2 ScrollView::Offset(const Bounds& b, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !b.valid) return offset;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float lo = Lo(b.content, a) + At(delta, a), hi = Hi(b.content, a) + At(delta, a);
        // A negative minOffset means a gap at the low edge, a positive maxOffset one at the high
        // edge. With the view at 0 to 300 and content at 20 to 620, minOffset is -20 and the
        // content must move back by 20. Both cannot happen at once, as ComputeBounds makes the
        // content at least view-sized.
        float minOffset = Lo(b.view, a) - lo, maxOffset = Hi(b.view, a) - hi;
        if (minOffset < -0.001f)
            At(offset, a) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, a) = maxOffset;
    }
    return offset;
}

float ScrollView::NormalizedPosition(int axis) const {
    Bounds b = ComputeBounds();
    if (!b.valid) return 0.0f;
    float hidden = Len(b.content, axis) - Len(b.view, axis);
    // With nothing to scroll there is no range to divide by, so the answer is one end or the
    // other.
    if (hidden <= 0.001f) return Lo(b.view, axis) > Lo(b.content, axis) ? 1.0f : 0.0f;
    return (Lo(b.view, axis) - Lo(b.content, axis)) / hidden;
}

void ScrollView::SetNormalized(float value, int axis) {
    RectLayout* c = content.Get();
    Bounds b = ComputeBounds();
    if (!c || !b.valid) return;
    float hidden = Len(b.content, axis) - Len(b.view, axis);
    // Inverts NormalizedPosition: with 300 hidden, 0.5 puts the content's low edge 150 below the
    // view's. The value is not clamped here.
    float wantLo = Lo(b.view, axis) - value * hidden;
    Vector2 p = c->anchoredPosition();
    float next = At(p, axis) + wantLo - Lo(b.content, axis);
    // Differences this small are dropped before the velocity is cleared, so a glide under way
    // continues.
    if (std::fabs(next - At(p, axis)) <= 0.01f) return;
    At(p, axis) = next;
    c->SetAnchoredPosition(p);
    At(velocity_, axis) = 0.0f;
}

void ScrollView::SetContentPosition(Vector2 p) {
    RectLayout* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

bool ScrollView::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag || type == PointerEventType::Scroll;
}

void ScrollView::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    RectLayout* c = content.Get();
    if (!c || data.button != 0) return;
    switch (type) {
    case PointerEventType::Scroll: {
        // A drag places the content from its own starting point, so a wheel step taken meanwhile
        // would be overwritten.
        if (dragging_) return;
        // The wheel away from the user brings up what lies above: the content moves down. A list that
        // only moves across takes the wheel's up and down as well.
        Vector2 d = data.scrollDelta;
        // One notch away from the user (y = 1) gives d.x = -1, which moves the content right by
        // scrollSensitivity and shows what lies to the left.
        if (!vertical && d.x == 0.0f) d.x = -d.y;
        Vector2 p = c->anchoredPosition() + Vector2{-d.x, -d.y} * scrollSensitivity;
        // The wheel never pulls the content past its bounds.
        Bounds b = ComputeBounds();
        velocity_ = {};
        Vector2 now = c->anchoredPosition();
        if (!horizontal) p.x = now.x;
        if (!vertical) p.y = now.y;
        // The bounds describe the content where it is now, so Offset needs the planned move as its
        // delta.
        if (movementType != MovementType::Unrestricted) p += Offset(b, p - now);
        SetContentPosition(p);
        break;
    }
    case PointerEventType::BeginDrag:
        dragging_ = true;
        pointerStart_ = data.position;
        contentStart_ = c->anchoredPosition();
        break;
    case PointerEventType::Drag: {
        if (!dragging_) return;
        Vector2 scale = ParentPixelScale();
        Vector2 moved = data.position - pointerStart_;
        // Measured from the start of the drag rather than added up per event, so the resistance
        // below does not accumulate and the content returns with the pointer.
        Vector2 p = contentStart_ + Vector2{moved.x / scale.x, moved.y / scale.y};
        Bounds b = ComputeBounds();
        Vector2 offset = Offset(b, p - c->anchoredPosition());
        // This puts the content on the bound; the elastic case then gives back a reduced part of
        // the overshoot. Unrestricted movement gets a zero offset.
        p += offset;
        if (movementType == MovementType::Elastic) {
            if (offset.x != 0.0f) p.x -= RubberDelta(offset.x, b.view.width);
            if (offset.y != 0.0f) p.y -= RubberDelta(offset.y, b.view.height);
        }
        SetContentPosition(p);
        break;
    }
    case PointerEventType::EndDrag:
        dragging_ = false;
        break;
    default:
        break;
    }
}

void ScrollView::LateUpdate() {
    RectLayout* c = content.Get();
    if (!c) return;
    // Unscaled time keeps the glide and spring independent of the game's time scale.
    float dt = time().unscaledDeltaTime();
    Bounds b = ComputeBounds();
    Vector2 offset = Offset(b, {});
    if (!dragging_ && dt > 0.0f && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 p = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Out of bounds, the spring takes over from inertia on that axis, starting with the
            // velocity the glide had.
            if (movementType == MovementType::Elastic && At(offset, a) != 0.0f) {
                float v = At(velocity_, a), target = At(p, a) + At(offset, a);
                At(p, a) = SmoothDamp(At(p, a), target, v, elasticity, dt);
                // Nearly still: settle exactly on the bound rather than creep towards it.
                if (std::fabs(v) < 1.0f) v = 0.0f, At(p, a) = target;
                At(velocity_, a) = v;
            } else if (inertia) {
                // Raising the rate to dt makes the loss independent of frame rate: two half-second
                // frames keep 0.367 each, 0.135 together.
                At(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, a)) < 1.0f) At(velocity_, a) = 0.0f;
                At(p, a) += At(velocity_, a) * dt;
            } else {
                At(velocity_, a) = 0.0f;
            }
        }
        // The bounds were taken before this step, so the step itself is passed as the delta.
        if (movementType == MovementType::Clamped) p += Offset(b, p - c->anchoredPosition());
        SetContentPosition(p);
    }
    Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0.0f) {
        Vector2 fresh = (now - previousPosition_) / dt;
        // Blending evens out jerky pointer movement: a frame of 0.02 s takes in a fifth of the new
        // reading, one of 0.1 s or longer takes it whole.
        float k = Mathf::Clamp01(dt * 10.0f);
        velocity_ = velocity_ + (fresh - velocity_) * k;
    }
    // Stored on frames without a drag too, so a new drag does not count earlier movement as speed.
    previousPosition_ = now;
    Vector2 n = normalizedPosition();
    if (n != lastNormalized_) {
        // The starting value of -1, -1 marks that nothing has been recorded yet; the first
        // position is stored without notifying listeners.
        bool first = lastNormalized_ == Vector2{-1, -1};
        lastNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

} // namespace platform

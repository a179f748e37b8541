/*
 * Holds a number within a range and keeps its fill and handle in step with it. Pointer positions
 * become a fraction of the track in DragTo, then a value through SetNormalizedValue, and end in
 * Set, where every value change is clamped, shown and announced. Start draws the initial value, as
 * Set does nothing for an unchanged one.
 */
#include "platform/ui/Slider.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include <cmath>
#include <string>

namespace platform {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

float Slider::Clamp(float v) const {
    // The limits may be given in either order, so they are sorted before clamping.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // Tested first because NaN compares unequal to everything and would pass the equality check
    // below.
    if (std::isnan(v)) {
        Log::Warning("slider '" + (IsAlive() ? sceneObject().name() : name()) +
                     "': refused a value that is not a number; it keeps " + std::to_string(value_));
        return;
    }
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    // Before the listeners run, so they find the fill and handle already at the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute; this avoids dividing by zero.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    SetValue(value_);
    // Needed even when the value stays, because Set then returns early while the fraction has
    // changed: 5 in 0 to 10 is 0.5, but in -10 to 10 it is 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    SetValue(value_);
    UpdateVisuals();
}

void Slider::Start() {
    Selectable::Start();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    if (RectLayout* fill = fillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->fillMethod != UiFill::None) {
            image->SetFillAmount(t);
        } else {
            // The fill spans its parent across the slider and grows from the starting end: at t =
            // 0.25 it covers 0 to 0.25, or 0.75 to 1 when reversed.
            Vector2 lo{0, 0}, hi{1, 1};
            if (reversed())
                Along(lo, a) = 1.0f - t;
            else
                Along(hi, a) = t;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectLayout* handle = handleRect.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet at the value along the slider; those across it keep their setting.
        Along(lo, a) = Along(hi, a) = reversed() ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

RectLayout& Slider::TrackRect() const {
    // The handle or fill moves within its parent: that is the track; else the slider's own rect.
    for (RectLayout* part : {handleRect.Get(), fillRect.Get()})
        if (part)
            if (RectLayout* parent = part->parentLayout()) return *parent;
    return RectLayout::GetOrAdd(sceneObject());
}

bool Slider::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::Drag;
}

void Slider::DragTo(Vector2 screen) {
    UiGeometry track = TrackRect().geometry();
    Rect r = track.LocalRect();
    Vector2 local = track.ScreenToLocal(screen) - grabOffset_;
    int a = axis();
    float length = Along(r.size(), a);
    if (length <= 0.0f) return;
    // On a track from -100 to 100, a local position of 50 gives 150 / 200 = 0.75. Positions beyond
    // the ends clamp to 0 or 1.
    float t = Mathf::Clamp01((Along(local, a) - Along(r.min(), a)) / length);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    switch (type) {
    case PointerEventType::PointerDown: {
        if (!IsInteractable() || data.button != 0) return;
        // Drag events count only after a press accepted here.
        pressed_ = dragging_ = true;
        grabOffset_ = {};
        RectLayout* handle = handleRect.Get();
        if (handle && handle->ContainsScreenPoint(data.position)) {
            // Pressed on the handle: keep the grip instead of jumping its centre to the pointer.
            UiGeometry track = TrackRect().geometry();
            Vector2 centre = handle->geometry().ScreenCenter();
            // Both points are converted to track units, so DragTo can subtract the difference and
            // pressing the handle alone doesn't change the value.
            grabOffset_ = track.ScreenToLocal(data.position) - track.ScreenToLocal(centre);
        } else {
            DragTo(data.position);
        }
        break;
    }
    case PointerEventType::Drag:
        if (dragging_ && IsInteractable()) DragTo(data.position);
        break;
    case PointerEventType::PointerUp:
        pressed_ = dragging_ = false;
        break;
    default:
        return;
    }
    RefreshLook();
}

} // namespace platform

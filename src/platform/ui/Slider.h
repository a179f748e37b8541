#pragma once
#include "platform/core/ActionList.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A value in its range (SetMinValue to SetMaxValue) shown by a fill and a handle, and set by pressing and
// dragging along it. onValueChanged runs only when the value actually changes. A value that is not a number
// is refused with a warning, and the slider keeps its value.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // The fill: its anchors follow the value, or its fill amount when its Image is a filled one.
    Ref<RectLayout> fillRect;
    // The handle: anchored at the value along the slider.
    Ref<RectLayout> handleRect;
    Direction direction = Direction::LeftToRight;
    ActionList<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded under SetWholeNumbers); listeners run when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Changing the range or rounding re-clamps the value, which notifies when it changes.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    // Moves the fill and the handle to the value.
    void UpdateVisuals();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

    void Start() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    RectLayout& TrackRect() const;
    void DragTo(Vector2 screen);

    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    bool dragging_ = false;
    Vector2 grabOffset_; // where on the handle the press landed, in the track's units
};

} // namespace platform

#pragma once
#include "platform/core/ActionList.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Forward.h"
#include "platform/ui/UiPointerHandler.h"

namespace platform {

// A content rect moved by dragging, or by the wheel over it, inside a viewport that clips it (the
// viewport gets a RectMask at start). Normalized positions run from 0 (left, bottom) to 1 (right, top). After
// a drag the content glides on (inertia) and springs back inside the bounds (elastic), or never leaves them
// (clamped).
class ScrollView : public Behaviour, public UiPointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectLayout> content;
    Ref<RectLayout> viewport; // none: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;    // velocity kept after one second
    float scrollSensitivity = 100;      // content units moved by one notch of the wheel
    ActionList<Vector2> onValueChanged; // the normalized position, after it changed

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view, content; // in the content's parent units
        bool valid = false;
    };
    RectLayout& ViewRect() const;
    Bounds ComputeBounds() const;
    // How far the content must move to lie inside the view, after moving it by delta.
    Vector2 Offset(const Bounds& b, Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalized(float value, int axis);
    void SetContentPosition(Vector2 p);
    Vector2 ParentPixelScale() const;

    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 pointerStart_, contentStart_, previousPosition_;
    Vector2 lastNormalized_{-1, -1};
};

} // namespace platform

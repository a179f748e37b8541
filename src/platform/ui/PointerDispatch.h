#pragma once
#include "platform/core/Clock.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Component;
class SceneObject;

// Sends the primary pointer button to the interface, once per frame after Start and before the updates.
// A press goes to the topmost interface element under the pointer that takes the pointer (its handlers:
// event triggers, buttons, sliders, scroll views); presses on no element are the world's (WorldPicking).
// The wheel goes to the nearest element under the pointer, or above it, that takes Scroll.
// The raw Input state still sees every press. Every scene with a canvas has one.
class PointerDispatch : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::PointerDispatch; }

    float dragThreshold = 10; // pixels before a drag starts (for handlers that want one)

    void OnPreUpdate() override;

    // The interface object under the pointer this frame (a graphic that takes the pointer), or none.
    SceneObject* hoveredObject() const;
    bool pointerOverUi() const { return hoveredObject() != nullptr; }
    // The interface object holding the current press.
    SceneObject* pressedObject() const { return press_.pressObject.Get(); }

    // Whether the pointer is over an interface element of the active scene this frame.
    static bool IsPointerOverUi();
    // Whether the press now held (or let go this frame) began on an interface element: code that reads the
    // raw pointer for the world asks this, so that a press on the interface never reaches what lies behind.
    bool pressOnUi() const { return pressing_ || releasedOnUi_ == Clock::Current().frameCount(); }
    static bool IsPressOnUi();

private:
    void Press(Vector2 pos, SceneObject* hit);
    void Hold(Vector2 pos);
    void Release(Vector2 pos);
    SceneObject* HitTest(Vector2 pos) const;

    bool pressing_ = false;
    int64_t releasedOnUi_ = -1; // the frame a press of the interface was let go
    PointerEventData press_;
    Ref<SceneObject> dragTarget_;
    bool dragThresholdOn_ = true;
    mutable Ref<SceneObject> hovered_;
    mutable int64_t hoverFrame_ = -1;
};

} // namespace platform

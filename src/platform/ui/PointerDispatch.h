#pragma once
#include "platform/physics/Physics.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Component;
class SceneObject;

// Sends the primary pointer button to the interface and the world, once per frame after Start and
// before the updates. A press goes to the topmost interface element under the pointer that takes the
// pointer (its handlers: event triggers, buttons, sliders, scroll views); a press on no element goes to
// the collider under the pointer, by a ray from the main camera, whose object's WorldPointerHandlers get
// press, drag and release. The raw Input state still sees every press.
// Every scene with a canvas has one; a scene that only wants world presses gets it with GetSystem.
class PointerDispatch : public SceneSystem {
public:
    using SceneSystem::SceneSystem;

    float dragThreshold = 10;                // pixels before a drag starts (for handlers that want one)
    int worldLayerMask = Physics::AllLayers; // layers a world press can hit

    void OnPreUpdate() override;

    // The interface object under the pointer this frame (a graphic that takes the pointer), or none.
    SceneObject* hoveredObject() const;
    bool pointerOverUi() const { return hoveredObject() != nullptr; }
    // The interface object holding the current press, and the world object holding it.
    SceneObject* pressedObject() const { return press_.pressObject.Get(); }
    SceneObject* worldPressedObject() const { return worldTarget_.Get(); }

    // Whether the pointer is over an interface element of the active scene this frame.
    static bool IsPointerOverUi();

private:
    void Press(Vector2 pos, SceneObject* hit);
    void Hold(Vector2 pos);
    void Release(Vector2 pos);
    SceneObject* HitTest(Vector2 pos) const;
    enum class WorldEvent { Press, Drag, Release };
    void SendWorld(WorldEvent what);

    bool pressing_ = false;
    PointerEventData press_;
    Ref<SceneObject> dragTarget_;
    bool dragThresholdOn_ = true;
    Ref<SceneObject> worldTarget_;
    mutable Ref<SceneObject> hovered_;
    mutable int64_t hoverFrame_ = -1;
};

} // namespace platform

#pragma once
#include "platform/core/Vector2.h"
#include "platform/render/Forward.h"
#include "platform/scene/Component.h"
#include "platform/ui/Forward.h"

namespace platform {

enum class RenderMode {
    ScreenSpaceOverlay, // fills the screen, drawn over everything
    ScreenSpaceCamera,  // fills the view of worldCamera at planeDistance in front of it
    WorldSpace,         // a rect in the world on this object's transform, seen through the main camera
};

// The root of an interface tree. A screen canvas's rect is the screen divided by the scale factor of the
// CanvasScaler on the same object; canvas points are measured from its centre. A world-space canvas's rect
// is its RectLayout's size in world units around its pivot (bars and texts over soldiers).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera; // ScreenSpaceCamera; without one the canvas acts as an overlay
    float planeDistance = 100;
    int sortingOrder = 0;       // higher draws later, on top, and takes the pointer first
    bool raycastEnabled = true; // its graphics take pointer presses

    // The size of the canvas's rect in canvas units.
    Vector2 size() const;
    // Pixels per canvas unit of a screen canvas: from the CanvasScaler, 1 without one.
    float scaleFactor() const;
    RectLayout& rectLayout() const;

    void Awake() override;
    void OnEnable() override;
};

} // namespace platform

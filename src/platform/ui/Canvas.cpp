/*
 * Ties a canvas to its object's RectLayout, which it registers with UiSystem as a root, and
 * answers size and scale from that layout and the scaler.
 */
#include "platform/ui/Canvas.h"
#include "platform/core/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::Awake() {
    RectLayout& layout = RectLayout::GetOrAdd(sceneObject());
    // The layout's root geometry reads this link to tell a screen canvas from a world-space one.
    layout.canvas_ = Ref<Canvas>(this);
    scene().GetSystem<UiSystem>().AddRoot(layout);
}

void Canvas::OnEnable() {
    scene().GetSystem<PointerDispatch>();
}

RectLayout& Canvas::rectLayout() const {
    return RectLayout::GetOrAdd(sceneObject());
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none: one unit is one pixel.
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector2 Canvas::size() const {
    return rectLayout().size();
}

} // namespace platform

/*
 * Derives an element's size delta and scale from the screen's shape and its parent's size, writing
 * each only when it differs.
 */
#include "platform/ui/WideScreenScale.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"
#include <algorithm>

namespace platform {

void WideScreenScale::Start() {
    Apply();
}

// Late, so that a screen resized this frame is laid out before the draw.
void WideScreenScale::LateUpdate() {
    Apply();
}

void WideScreenScale::Apply() {
    RectLayout& r = RectLayout::GetOrAdd(sceneObject());
    RectLayout* parent = r.parentLayout();
    bool wide = static_cast<float>(Screen::width()) >= wideAspect * static_cast<float>(Screen::height());
    // The floor keeps 1 / k finite when scale is zero or negative.
    float k = wide && parent ? std::max(scale, 1e-3f) : 1.0f;
    // With k = 2 and a parent 800 wide this is -400: a stretched rect 400 wide, drawn at 2, spans
    // 800.
    Vector2 grow = parent ? parent->size() * (1.0f / k - 1.0f) : Vector2{0, 0};
    if (r.sizeDelta() != grow) r.SetSizeDelta(grow);
    Vector3 s{k, k, 1};
    if (transform().localScale() != s) transform().SetLocalScale(s);
}

} // namespace platform

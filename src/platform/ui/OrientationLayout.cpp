/*
 * Compares the screen's shape with wideAspect each update and writes a placement only when the
 * shape changes, so edits made to the element in between stay.
 */
#include "platform/ui/OrientationLayout.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectLayout.h"

namespace platform {

void OrientationLayout::KeepCurrentAsPortrait() {
    RectLayout& r = RectLayout::GetOrAdd(sceneObject());
    // Only the lower anchor and the x scale are kept, since a placement holds one anchor point and
    // one scale.
    portrait = {r.anchorMin(), r.anchoredPosition(), transform().localScale().x};
}

void OrientationLayout::Start() {
    Update();
}

void OrientationLayout::Update() {
    bool wide = static_cast<float>(Screen::width()) >= wideAspect * static_cast<float>(Screen::height());
    if (applied_ != static_cast<int>(wide)) Apply(wide);
}

void OrientationLayout::Apply(bool wide) {
    applied_ = wide ? 1 : 0;
    const Placement& p = wide ? landscape : portrait;
    RectLayout& r = RectLayout::GetOrAdd(sceneObject());
    r.SetAnchors(p.anchor, p.anchor);
    r.SetAnchoredPosition(p.position);
    transform().SetLocalScale({p.scale, p.scale, transform().localScale().z});
}

} // namespace platform

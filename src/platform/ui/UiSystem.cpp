/*
 * Flattens the scene's interface trees into one list of placed graphics. Refresh drops dead
 * references, collects the active roots with their geometry, sorts them, and then walks each tree
 * depth first, handing clip, alpha and pointer state down from parent to child. Raycast reads the
 * same list from the back, so hits and drawing agree on what lies on top. The list is cleared and
 * refilled by each Refresh, so references into it do not outlast the next one.
 */
#include "platform/ui/UiSystem.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"
#include <algorithm>
#include <cmath>

namespace platform {

void UiSystem::AddRoot(RectLayout& layout) {
    if (layout.registeredRoot_) return;
    layout.registeredRoot_ = true;
    roots_.push_back(Ref<RectLayout>(layout));
}

void UiSystem::AddSelectable(Selectable& s) {
    selectables_.push_back(Ref<Selectable>(s));
}

void UiSystem::PlaceScreenCanvas(Canvas& canvas, const UiGeometry& g, float scaleFactor) {
    Transform& t = canvas.transform();
    Vector3 pos{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0};
    Quaternion rot = Quaternion::identity();
    float scale = scaleFactor;
    Camera* cam = canvas.renderMode == RenderMode::ScreenSpaceCamera ? canvas.worldCamera.Get() : nullptr;
    if (cam && g.size.y > 0.0f) {
        // The canvas fills the camera's view at planeDistance.
        const Transform& ct = cam->transform();
        pos = ct.position() + ct.forward() * canvas.planeDistance;
        rot = ct.rotation();
        float viewHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                             : 2.0f * canvas.planeDistance *
                                                   std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
        // The height check above keeps this from dividing by zero. An orthographicSize of 5 and a
        // canvas 1000 units high give 10 / 1000 = 0.01 world units per canvas unit.
        scale = viewHeight / g.size.y;
    }
    if (t.position() != pos) t.SetPosition(pos);
    if (t.rotation() != rot) t.SetRotation(rot);
    Vector3 s{scale, scale, scale};
    if (t.localScale() != s) t.SetLocalScale(s);
}

void UiSystem::Refresh() {
    // The loops below dereference these references unchecked, so dead ones have to go first.
    std::erase_if(roots_, [](const Ref<RectLayout>& r) { return !r; });
    std::erase_if(selectables_, [](const Ref<Selectable>& s) { return !s; });
    for (auto& s : selectables_)
        if (s->sceneObject().activeInHierarchy()) s->RefreshLook();

    UiView view = UiView::Of(Camera::main());
    found_.clear();
    for (auto& ref : roots_) {
        RectLayout& layout = *ref;
        // A layout under a parent layout is left to the walk of that parent's tree; taking it as a
        // root too would list its graphics twice.
        if (!layout.sceneObject().activeInHierarchy() || layout.parentLayout()) continue;
        Canvas* canvas = layout.canvas_.Get();
        if (canvas && !canvas->enabled()) continue;
        Root r{&layout, canvas, 0, 0, 0, layout.instanceId(), {}, {}};
        if (canvas && canvas->renderMode != RenderMode::WorldSpace) {
            // A camera canvas with no camera falls into the overlay band, matching the pixel
            // placement PlaceScreenCanvas gives it.
            bool camera = canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera;
            r.band = camera ? 1 : 2;
        }
        r.order = canvas ? canvas->sortingOrder : 0;
        r.geometry = layout.RootGeometry(&view, r.mapping);
        if (r.band == 0 && !r.geometry.visible) continue;
        r.depth = r.geometry.depth;
        if (r.band != 0) PlaceScreenCanvas(*canvas, r.geometry, r.mapping.scaleFactor);
        found_.push_back(r);
    }
    order_.resize(found_.size());
    for (uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // Depth counts only between world roots, so depth 10 comes before depth 4. The id and then the
    // index settle ties, because std::sort is not stable and equal roots could otherwise swap
    // places between passes.
    std::sort(order_.begin(), order_.end(), [this](uint32_t ia, uint32_t ib) {
        const Root &a = found_[ia], &b = found_[ib];
        if (a.band != b.band) return a.band < b.band;
        if (a.band == 0 && a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        if (a.id != b.id) return a.id < b.id;
        return ia < ib;
    });

    items_.clear();
    for (uint32_t i : order_) {
        Root& r = found_[i];
        VisitState s;
        // Graphics outside a canvas are drawn but never take the pointer.
        s.raycast = r.canvas && r.canvas->raycastEnabled;
        Visit(*r.layout, r.geometry, r.mapping, s);
    }
}

void UiSystem::Visit(RectLayout& node, const UiGeometry& g, const RectLayout::RootMapping& m, VisitState s) {
    // The state is a by-value copy, so changes reach this node and its descendants but not its
    // siblings. Alphas multiply (0.5 inside 0.5 gives 0.25), and a blocked pointer cannot be
    // enabled again further down.
    if (CanvasGroup* group = node.group_.Get(); group && group->enabled()) {
        s.alpha *= group->alpha;
        s.raycast = s.raycast && group->blocksRaycasts;
    }
    if (Graphic* graphic = node.graphic_.Get(); graphic && graphic->enabled()) {
        Item& it = items_.emplace_back();
        it.graphic = graphic;
        it.geometry = g;
        it.clip = s.clip;
        it.clipped = s.clipped;
        it.alpha = s.alpha;
        it.raycast = s.raycast && graphic->raycastTarget && g.visible;
    }
    // Applied after the node's own graphic was listed, so a mask clips its descendants and not
    // itself. Nested masks narrow to their common part.
    if (RectMask* mask = node.mask_.Get(); mask && mask->enabled()) {
        Rect r = g.ScreenBounds();
        s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
        s.clipped = true;
    }
    VisitChildren(node.transform(), g, m, s);
}

void UiSystem::VisitChildren(const Transform& t, const UiGeometry& g, const RectLayout::RootMapping& m,
                             const VisitState& s) {
    for (Transform* child : t.children()) {
        SceneObject& obj = child->sceneObject();
        // Checking activeSelf is enough, because the root was active in the hierarchy and the walk
        // stops at an inactive object.
        if (!obj.IsAlive() || !obj.activeSelf()) continue;
        RectLayout* l = RectLayout::Find(obj);
        if (!l) {
            // An object without a rect passes its parent's rect on.
            VisitChildren(*child, g, m, s);
            continue;
        }
        l->WriteLocalPosition(g);
        Visit(*l, l->ChildGeometry(g, m), m, s);
    }
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->raycast || !it->graphic->IsAlive()) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (it->geometry.ContainsScreenPoint(screen)) return it->graphic;
    }
    return nullptr;
}

} // namespace platform

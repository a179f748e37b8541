/*
 * Resolves an element's rect by climbing to the root of its tree and working back down: the root
 * supplies the size, pivot and screen mapping, and each child adds its anchors, offset, scale and
 * rotation in canvas units before the result is mapped to pixels. The transform's local position
 * and anchoredPosition_ describe the same place, and writtenLocal_ remembers the value they last
 * agreed on, so a transform moved from elsewhere is noticed and read back. The setters go through
 * Edit, which reads back first and writes afterwards.
 */
#include "platform/ui/RectLayout.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include <cmath>
#include <typeinfo>

namespace platform {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Rotate(Vector2 v, float deg) {
    if (deg == 0.0f) return v;
    float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float ZRotation(const Transform& t) {
    Quaternion q = t.localRotation();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    float z = q.EulerAngles().z;
    // Brings the angle into a signed range: 350 degrees becomes -10.
    return z > 180.0f ? z - 360.0f : z;
}
} // namespace

RectLayout* RectLayout::Find(const SceneObject& obj) {
    for (auto& c : obj.components()) {
        const Component& component = *c;
        // Comparing exact types is enough because RectLayout is final, and a match makes the
        // static cast valid.
        if (c->IsAlive() && typeid(component) == typeid(RectLayout)) return static_cast<RectLayout*>(c.get());
    }
    return nullptr;
}

RectLayout& RectLayout::GetOrAdd(SceneObject& obj) {
    if (RectLayout* l = Find(obj)) return *l;
    return obj.AddComponent<RectLayout>();
}

RectLayout* RectLayout::parentLayout() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (RectLayout* l = Find(t->sceneObject())) return l;
    return nullptr;
}

// Gives the point, relative to the parent's pivot, that anchoredPosition_ is measured from. For a
// parent 200 wide with pivot 0.5, anchors 0 to 0.5 and an own pivot of 0.5, lo is -100, hi is 0
// and the result is -50.
Vector2 RectLayout::AnchorReference(const UiGeometry& parent) const {
    Vector2 parentMin = Mul(parent.pivot, parent.size) * -1.0f;
    Vector2 lo = parentMin + Mul(anchorMin_, parent.size);
    Vector2 hi = parentMin + Mul(anchorMax_, parent.size);
    return lo + Mul(hi - lo, pivot_);
}

void RectLayout::SyncFromTransform(const UiGeometry& parent) const {
    Vector3 lp = transform().localPosition();
    // An unchanged position must leave anchoredPosition_ alone. After a parent resize the anchor
    // reference shifts while the transform still holds the old place, and reading that back would
    // undo the layout.
    if (lp.x == writtenLocal_.x && lp.y == writtenLocal_.y) return;
    // Someone moved the transform: that is the element's new place.
    anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference(parent);
    writtenLocal_ = {lp.x, lp.y};
}

void RectLayout::WriteLocalPosition(const UiGeometry& parent) {
    // Reads an outside move back first, which would otherwise be overwritten by the old place.
    SyncFromTransform(parent);
    Vector2 want = AnchorReference(parent) + anchoredPosition_;
    Vector3 lp = transform().localPosition();
    if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition({want.x, want.y, lp.z});
    writtenLocal_ = want;
}

bool RectLayout::ParentGeometry(UiGeometry& out) const {
    RectLayout* parent = parentLayout();
    if (!parent) return false;
    RootMapping root;
    root.project = false;
    out = parent->Compute(nullptr, root);
    return true;
}

UiGeometry RectLayout::RootGeometry(const UiView* view, RootMapping& root) const {
    UiGeometry g;
    Canvas* canvas = canvas_.Get();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (canvas && canvas->renderMode != RenderMode::WorldSpace) {
        root.screen = true;
        root.scaleFactor = canvas->scaleFactor();
        root.screenOrigin = {w * 0.5f, h * 0.5f};
        // A screen canvas takes its size from the screen, not from sizeDelta_. At 1080 by 1920
        // pixels and scale factor 2 it is 540 by 960 units, with its origin at pixel (540, 960).
        g.size = {w / root.scaleFactor, h / root.scaleFactor};
        g.pivot = {0.5f, 0.5f};
        g.screenPivot = root.screenOrigin;
        g.pixelScale = {root.scaleFactor, root.scaleFactor};
        return g;
    }
    root.screen = false;
    g.size = sizeDelta_;
    g.pivot = pivot_;
    // Canvas units are complete here, so callers that need no projection never touch the camera.
    if (!root.project) return g;
    root.view = view ? *view : UiView::Of(Camera::main());
    root.toWorld = transform().localToWorldMatrix();
    Vector3 s = transform().lossyScale();
    root.worldScale = {s.x, s.y};
    float ppu = 0;
    g.visible = root.view.Project(transform().position(), g.screenPivot, g.depth, ppu);
    g.pixelScale = root.worldScale * ppu;
    return g;
}

UiGeometry RectLayout::ChildGeometry(const UiGeometry& parent, const RootMapping& root) const {
    SyncFromTransform(parent);
    UiGeometry g;
    Vector2 local = AnchorReference(parent) + anchoredPosition_;
    // Anchors 0 to 1 in a parent 300 wide with a sizeDelta_ of -20 give a width of 280.
    g.size = Mul(anchorMax_ - anchorMin_, parent.size) + sizeDelta_;
    g.pivot = pivot_;
    const Transform& t = transform();
    Vector3 ls = t.localScale();
    // Only the parent's scale and rotation act on the offset. This element's own join the totals
    // below, for its rect and its children.
    g.canvasPosition = parent.canvasPosition + Rotate(Mul(local, parent.canvasScale), parent.rotation);
    g.canvasScale = Mul(parent.canvasScale, {ls.x, ls.y});
    g.rotation = parent.rotation + ZRotation(t);
    if (root.screen) {
        g.screenPivot = root.screenOrigin + g.canvasPosition * root.scaleFactor;
        g.pixelScale = g.canvasScale * root.scaleFactor;
        return g;
    }
    if (!root.project) return g;
    float ppu = 0;
    // Children are projected from the root's plane: z is 0 here, whatever their own local z.
    Vector3 world = root.toWorld.MultiplyPoint3x4({g.canvasPosition.x, g.canvasPosition.y, 0.0f});
    g.visible = root.view.Project(world, g.screenPivot, g.depth, ppu);
    g.pixelScale = Mul(g.canvasScale, root.worldScale) * ppu;
    return g;
}

UiGeometry RectLayout::Compute(const UiView* view, RootMapping& root) const {
    RectLayout* parent = parentLayout();
    if (!parent) return RootGeometry(view, root);
    // The parent goes first because the recursion's end at the root fills in the mapping that
    // ChildGeometry reads.
    UiGeometry pg = parent->Compute(view, root);
    return ChildGeometry(pg, root);
}

UiGeometry RectLayout::geometry() const {
    RootMapping root;
    return Compute(nullptr, root);
}

UiGeometry RectLayout::canvasGeometry() const {
    RootMapping root;
    root.project = false;
    return Compute(nullptr, root);
}

Rect RectLayout::rect() const {
    return canvasGeometry().LocalRect();
}

Rect RectLayout::canvasRect() const {
    return canvasGeometry().CanvasBounds();
}

Rect RectLayout::screenRect() const {
    return geometry().ScreenBounds();
}

Vector2 RectLayout::anchoredPosition() const {
    UiGeometry parent;
    if (ParentGeometry(parent)) {
        SyncFromTransform(parent);
        return anchoredPosition_;
    }
    Vector3 lp = transform().localPosition();
    return {lp.x, lp.y};
}

// Runs a change to the fields between a read back and a write. The change receives the parent's
// size, or zero for a root.
template <class F>
void RectLayout::Edit(F&& change) {
    UiGeometry parent;
    bool hasParent = ParentGeometry(parent);
    Vector3 lp = transform().localPosition();
    if (hasParent) {
        SyncFromTransform(parent);
    } else {
        // A root has no anchors to measure from, so its anchored position is simply its local
        // position.
        anchoredPosition_ = writtenLocal_ = {lp.x, lp.y};
    }
    change(hasParent ? parent.size : Vector2{});
    if (hasParent) {
        WriteLocalPosition(parent);
        return;
    }
    if (lp.x != anchoredPosition_.x || lp.y != anchoredPosition_.y)
        transform().SetLocalPosition({anchoredPosition_.x, anchoredPosition_.y, lp.z});
    writtenLocal_ = anchoredPosition_;
}

void RectLayout::SetAnchors(Vector2 min, Vector2 max) {
    // Under a parent, anchoredPosition_ keeps its value, so the element moves along with its
    // anchors.
    Edit([&](Vector2) { anchorMin_ = min, anchorMax_ = max; });
}
void RectLayout::SetPivot(Vector2 v) {
    // When the anchors meet at one point, the pivot stays in place and the rect shifts around it.
    Edit([&](Vector2) { pivot_ = v; });
}
void RectLayout::SetSizeDelta(Vector2 v) {
    Edit([&](Vector2) { sizeDelta_ = v; });
}

void RectLayout::SetAnchoredPosition(Vector2 v) {
    Edit([&](Vector2) { anchoredPosition_ = v; });
}

void RectLayout::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // In a parent 400 wide with anchors 0.25 to 0.75, a size of 150 stores 150 - 200 = -50. A root
    // gets a parent size of zero, so the size is stored as it is.
    Edit([&](Vector2 parentSize) {
        if (axis == Axis::Horizontal)
            sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
        else
            sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    });
}

void RectLayout::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    Edit([&](Vector2) {
        float a = end ? 1.0f : 0.0f;
        float& lo = vertical ? anchorMin_.y : anchorMin_.x;
        float& hi = vertical ? anchorMax_.y : anchorMax_.x;
        float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
        float& ap = vertical ? anchoredPosition_.y : anchoredPosition_.x;
        float pv = vertical ? pivot_.y : pivot_.x;
        // Both anchors on this axis go to the chosen edge, while the other axis keeps its values.
        lo = hi = a;
        sd = size;
        // The offset runs from the edge to the pivot, negative from the top or right. With inset
        // 10, size 40 and pivot 0.5, it is -30 from the top and 30 from the left.
        ap = end ? -inset - size * (1.0f - pv) : inset + size * pv;
    });
}

void RectLayout::Stretch() {
    // The pivot can stay as it is: with the anchors at the corners, the reference point lies at
    // the pivot's own fraction of the parent, so a zero offset fills it for any pivot.
    Edit([&](Vector2) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
        anchoredPosition_ = {0, 0};
    });
}

} // namespace platform

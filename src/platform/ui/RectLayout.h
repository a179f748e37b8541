#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/Forward.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiView.h"

namespace platform {

// The rectangle of an interface element, laid out in its parent's rectangle. The anchors mark a region of
// the parent (fractions of its size); sizeDelta is the size beyond that region; the pivot is the point of
// this rect (a fraction of its size) that anchoredPosition places, relative to the anchors. The pivot's
// place is kept in the object's local position, so moving the transform moves the element too.
// Local scale and the rotation about z come from the transform.
class RectLayout final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with the given size along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent: anchors at its corners, no offsets.
    void Stretch();

    // The rect relative to the pivot, in own units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Axis-aligned bounds in canvas units, measured from the canvas origin.
    Rect canvasRect() const;
    // Axis-aligned bounds in screen pixels, bottom-left origin (world-space ones through the main camera).
    Rect screenRect() const;
    UiGeometry geometry() const;
    // The same without the screen part (no camera needed; screen fields left at their defaults).
    UiGeometry canvasGeometry() const;
    bool ContainsScreenPoint(Vector2 screen) const { return geometry().ContainsScreenPoint(screen); }

    // The nearest RectLayout above this one, or none (the root of an interface tree).
    RectLayout* parentLayout() const;
    Graphic* graphic() const { return graphic_.Get(); }
    CanvasGroup* canvasGroup() const { return group_.Get(); }

    // The object's RectLayout, added when it has none.
    static RectLayout& GetOrAdd(SceneObject& obj);
    static RectLayout* Find(const SceneObject& obj);

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class RectMask;
    friend class UiSystem;

    // How the root of a tree maps its canvas units to the screen.
    struct RootMapping {
        bool screen = true;
        float scaleFactor = 1;
        Vector2 screenOrigin;
        Matrix4x4 toWorld;
        Vector2 worldScale{1, 1};
        UiView view;
        bool project = true; // false: canvas units only, no camera needed
    };

    // From the root down to this element; view is the main camera's, made when null.
    UiGeometry Compute(const UiView* view, RootMapping& root) const;
    UiGeometry RootGeometry(const UiView* view, RootMapping& root) const;
    UiGeometry ChildGeometry(const UiGeometry& parent, const RootMapping& root) const;
    // Writes the pivot's place into the transform (the layout pass and the setters).
    void WriteLocalPosition(const UiGeometry& parent);
    void SyncFromTransform(const UiGeometry& parent) const;
    Vector2 AnchorReference(const UiGeometry& parent) const;
    // The parent's geometry in canvas units (no projection); false for a root.
    bool ParentGeometry(UiGeometry& out) const;
    template <class F>
    void Edit(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 writtenLocal_; // the local position last written or read back
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    Ref<RectMask> mask_;
    Ref<Canvas> canvas_;
    bool registeredRoot_ = false;
};

} // namespace platform

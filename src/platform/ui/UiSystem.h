#pragma once
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Forward.h"
#include "platform/ui/RectLayout.h"
#include <cstdint>
#include <vector>

namespace platform {

// The interface of a scene: the roots of its interface trees (canvases, and graphics outside any canvas),
// laid out once per pass into a flat list of graphics in draw order, which the pointer dispatch hits and
// the gather draws.
class UiSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Bookkeeping; }
    void OnPreDraw() override { Refresh(); }

    // One graphic placed for this frame.
    struct Item {
        Graphic* graphic = nullptr;
        UiGeometry geometry;
        Rect clip; // screen pixels, when clipped
        bool clipped = false;
        float alpha = 1;      // canvas groups' alpha
        bool raycast = false; // takes the pointer
    };

    // Lays out every tree and lists its graphics in draw order: world-space trees first (farther first),
    // then screen canvases by sorting order (camera canvases below overlays); within a tree, parents before
    // children and earlier siblings before later ones. Also puts selectables' state colours on their
    // graphics and places screen canvases' transforms.
    void Refresh();
    const std::vector<Item>& items() const { return items_; }
    // The topmost graphic under a screen point that takes the pointer, as of the last Refresh.
    Graphic* Raycast(Vector2 screen) const;

    void AddRoot(RectLayout& layout);
    void AddSelectable(Selectable& s);

private:
    struct Root {
        RectLayout* layout;
        Canvas* canvas;
        int band; // 0 world, 1 screen-camera, 2 overlay
        float depth;
        int order;
        uint64_t id;
        UiGeometry geometry;
        RectLayout::RootMapping mapping;
    };
    struct VisitState {
        Rect clip;
        bool clipped = false;
        float alpha = 1;
        bool raycast = true;
    };
    void Visit(RectLayout& node, const UiGeometry& g, const RectLayout::RootMapping& m, VisitState s);
    void VisitChildren(const Transform& t, const UiGeometry& g, const RectLayout::RootMapping& m,
                       const VisitState& s);
    void PlaceScreenCanvas(Canvas& canvas, const UiGeometry& g, float scaleFactor);

    std::vector<Ref<RectLayout>> roots_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Root> found_;
    std::vector<uint32_t> order_; // indices into found_, in draw order
    std::vector<Item> items_;
};

} // namespace platform

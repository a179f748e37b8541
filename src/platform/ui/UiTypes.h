#pragma once
#include "platform/core/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include <algorithm>

namespace platform {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // Bottom and left edges inside, top and right edges outside.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // The common part of two rectangles; empty (zero size) when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{x0, y0, 0, 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// The pointer events an interface element can take.
enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

// What an interface element is told about the pointer during one press. Positions in screen pixels,
// bottom-left origin.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;       // movement since the previous frame of this press
    Vector2 scrollDelta; // Scroll: the wheel's notches this frame (y > 0: away from the user)
    int button = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pressObject; // the object that took the press
    Ref<SceneObject> hitObject;   // the element under the pointer when the event was sent
};

// Where an interface element sits: in its canvas's units and on the screen. Canvas units are measured
// from the canvas origin (the centre of a screen canvas, the pivot of a world-space one).
struct UiGeometry {
    Vector2 size;              // the rect, in the element's own units
    Vector2 pivot{0.5f, 0.5f}; // as a fraction of size
    Vector2 canvasPosition;    // the pivot, canvas units
    Vector2 canvasScale{1, 1}; // canvas units per own unit
    float rotation = 0;        // degrees, counter-clockwise on the screen
    Vector2 screenPivot;       // the pivot, pixels
    Vector2 pixelScale{1, 1};  // pixels per own unit
    bool visible = true;       // false for a world-space element behind the camera
    float depth = 0;           // distance along the main camera's view (world-space only)

    // The rect relative to the pivot, own units.
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    Rect CanvasBounds() const;
    Vector2 ScreenCenter() const;
    // Pixel size of the rect (before rotation).
    Vector2 ScreenSize() const;
    // Axis-aligned bounds of the rect on the screen.
    Rect ScreenBounds() const;
    bool ContainsScreenPoint(Vector2 p) const;
    // A screen point in the rect's own space, relative to the pivot.
    Vector2 ScreenToLocal(Vector2 p) const;
};

} // namespace platform

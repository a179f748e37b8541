/*
 * Converts an element's pivot-based placement into centres, sizes and bounds, and tests points
 * against it. Hit tests undo the rotation on the point instead of turning the rect, so they
 * compare against plain half extents.
 */
#include "platform/ui/UiTypes.h"
#include <cmath>

namespace platform {

namespace {
Vector2 Rotate(Vector2 v, float deg) {
    if (deg == 0.0f) return v;
    float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// The half extents are projected onto both axes: 100 by 20 turned by 90 degrees goes from (50, 10)
// to (10, 50), giving a box 20 wide and 100 high.
Rect Bounds(Vector2 centre, Vector2 size, float deg) {
    float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    if (deg != 0.0f) {
        float r = deg * Mathf::Deg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
        float w = c * hw + s * hh, h = s * hw + c * hh;
        hw = w, hh = h;
    }
    return {centre.x - hw, centre.y - hh, hw * 2.0f, hh * 2.0f};
}
} // namespace

Rect UiGeometry::CanvasBounds() const {
    Vector2 off{(0.5f - pivot.x) * size.x * canvasScale.x, (0.5f - pivot.y) * size.y * canvasScale.y};
    return Bounds(canvasPosition + Rotate(off, rotation), {size.x * canvasScale.x, size.y * canvasScale.y},
                  rotation);
}

Vector2 UiGeometry::ScreenCenter() const {
    // The offset keeps the sign of the scale, so a mirrored element's centre moves to the other
    // side of its pivot.
    Vector2 off{(0.5f - pivot.x) * size.x * pixelScale.x, (0.5f - pivot.y) * size.y * pixelScale.y};
    return screenPivot + Rotate(off, rotation);
}

Vector2 UiGeometry::ScreenSize() const {
    return {std::fabs(size.x * pixelScale.x), std::fabs(size.y * pixelScale.y)};
}

Rect UiGeometry::ScreenBounds() const {
    return Bounds(ScreenCenter(), ScreenSize(), rotation);
}

bool UiGeometry::ContainsScreenPoint(Vector2 p) const {
    if (!visible) return false;
    Vector2 d = Rotate(p - ScreenCenter(), -rotation);
    Vector2 s = ScreenSize();
    return std::fabs(d.x) <= s.x * 0.5f && std::fabs(d.y) <= s.y * 0.5f;
}

Vector2 UiGeometry::ScreenToLocal(Vector2 p) const {
    Vector2 d = Rotate(p - screenPivot, -rotation);
    // An axis with zero scale has no inverse, so it yields 0.
    return {pixelScale.x != 0.0f ? d.x / pixelScale.x : 0.0f,
            pixelScale.y != 0.0f ? d.y / pixelScale.y : 0.0f};
}

} // namespace platform

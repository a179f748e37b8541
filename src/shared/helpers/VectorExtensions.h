#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "shared/helpers/VectorCanvasExtensions.h"

namespace Keldo::Helpers {

// Small vector conveniences: copies with one component replaced, ground-plane (x, z) measures, bounds
// tests, random points in a box, and the canvas conversions.
struct VectorExtensions {
    static platform::Vector3 SetX(platform::Vector3 v, float x) { return {x, v.y, v.z}; }
    static platform::Vector3 SetY(platform::Vector3 v, float y) { return {v.x, y, v.z}; }
    static platform::Vector3 SetZ(platform::Vector3 v, float z) { return {v.x, v.y, z}; }
    static platform::Vector2 SetX(platform::Vector2 v, float x) { return {x, v.y}; }
    static platform::Vector2 SetY(platform::Vector2 v, float y) { return {v.x, y}; }

    // (x, 0, y): a 2D point laid on the ground plane.
    static platform::Vector3 Vector3XZ(platform::Vector2 vector) { return {vector.x, 0.0f, vector.y}; }

    // Each component within plus or minus the same component of halfSize, bounds included.
    static bool IsInBoundArea(platform::Vector3 localPos, platform::Vector3 halfSize);
    // Strictly farther from origin than comparedTo.
    static bool IsBigger(platform::Vector3 self, platform::Vector3 origin, platform::Vector3 comparedTo);
    // (p1.x - p2.x, p1.z - p2.z).
    static platform::Vector2 Difference2D(platform::Vector3 p1, platform::Vector3 p2);
    // The SQUARED ground-plane distance: dx^2 + dz^2, no square root.
    static float Distance2D(platform::Vector3 a, platform::Vector3 b);

    // A uniform point of the box spanned by the two corners; three draws of the run's generator, x, y, z.
    static platform::Vector3 GetRandomBetween(platform::Vector3 a, platform::Vector3 b);

    // Canvas conversions, as in VectorCanvasExtensions.
    static platform::Vector3 WorldToCanvasPoint(platform::Vector3 worldPos, platform::Canvas& canvas,
                                                platform::Camera* cam = nullptr) {
        return VectorCanvasExtensions::WorldToCanvasPoint(worldPos, canvas, cam);
    }
    static platform::Vector3 ScreenToCanvasPoint(platform::Vector3 screenPos, platform::Canvas& canvas,
                                                 platform::Camera* cam = nullptr) {
        return VectorCanvasExtensions::ScreenToCanvasPoint(screenPos, canvas, cam);
    }
    static platform::Vector3 ViewPortToCanvasPoint(platform::Vector3 viewPoint, platform::Canvas& canvas) {
        return VectorCanvasExtensions::ViewPortToCanvasPoint(viewPoint, canvas);
    }
    static platform::Vector3 CanvasToViewPort(platform::Vector3 canvasPoint, platform::Canvas& canvas) {
        return VectorCanvasExtensions::CanvasToViewPort(canvasPoint, canvas);
    }
    static platform::Vector3 CanvasToWorldPoint(platform::Vector3 canvasPos, float zDepth,
                                                platform::Canvas& canvas, platform::Camera& cam) {
        return VectorCanvasExtensions::CanvasToWorldPoint(canvasPos, zDepth, canvas, cam);
    }
};

} // namespace Keldo::Helpers

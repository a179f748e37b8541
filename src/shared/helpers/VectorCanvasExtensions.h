#pragma once
#include "platform/core/Vector3.h"

namespace platform {
class Camera;
class Canvas;
} // namespace platform

namespace Keldo::Helpers {

// Conversions between world, screen, viewport and canvas points. Canvas points are in canvas units from
// the canvas's centre; viewport points run from (0, 0) bottom left to (1, 1) top right. (w, h) below is
// the size of the canvas's rect.
struct VectorCanvasExtensions {
    // The world point projected by cam (none: the main camera), then ViewPortToCanvasPoint.
    static platform::Vector3 WorldToCanvasPoint(platform::Vector3 worldPos, platform::Canvas& canvas,
                                                platform::Camera* cam = nullptr);
    // The screen point in cam's viewport (none: the main camera), then ViewPortToCanvasPoint.
    static platform::Vector3 ScreenToCanvasPoint(platform::Vector3 screenPos, platform::Canvas& canvas,
                                                 platform::Camera* cam = nullptr);
    // ((x * 2 - 1) * w / 2, (y * 2 - 1) * h / 2, 0).
    static platform::Vector3 ViewPortToCanvasPoint(platform::Vector3 viewPoint, platform::Canvas& canvas);
    // ((x / (w / 2) + 1) / 2, (y / (h / 2) + 1) / 2, 0).
    static platform::Vector3 CanvasToViewPort(platform::Vector3 canvasPoint, platform::Canvas& canvas);
    // The point of cam's viewport ray through CanvasToViewPort(canvasPos), |cam z - zDepth| along the ray.
    static platform::Vector3 CanvasToWorldPoint(platform::Vector3 canvasPos, float zDepth,
                                                platform::Canvas& canvas, platform::Camera& cam);
};

} // namespace Keldo::Helpers

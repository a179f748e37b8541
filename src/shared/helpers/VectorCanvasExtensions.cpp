/*
 * Converts points between world, screen, viewport and canvas space. The world and screen
 * conversions first reach viewport space and then share ViewPortToCanvasPoint; the way back to the
 * world starts with CanvasToViewPort. Nothing is cached: the canvas size is read on each call.
 */
#include "shared/helpers/VectorCanvasExtensions.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include <cmath>

namespace Keldo::Helpers {

using platform::Camera;
using platform::Canvas;
using platform::Vector2;
using platform::Vector3;

// On an 800 by 600 canvas, (0.75, 0.5) gives (200, 0): 0.75 * 2 - 1 = 0.5, times 800, times 0.5.
Vector3 VectorCanvasExtensions::ViewPortToCanvasPoint(Vector3 viewPoint, Canvas& canvas) {
    Vector2 s = canvas.size();
    return {(viewPoint.x * 2.0f - 1.0f) * s.x * 0.5f, (viewPoint.y * 2.0f - 1.0f) * s.y * 0.5f, 0.0f};
}

// The inverse of ViewPortToCanvasPoint: x = 200 on a width of 800 gives (200 / 400 + 1) * 0.5 =
// 0.75. It divides by the canvas size, so both sides must be non-zero.
Vector3 VectorCanvasExtensions::CanvasToViewPort(Vector3 canvasPoint, Canvas& canvas) {
    Vector2 s = canvas.size();
    return {(canvasPoint.x / (s.x * 0.5f) + 1.0f) * 0.5f, (canvasPoint.y / (s.y * 0.5f) + 1.0f) * 0.5f, 0.0f};
}

Vector3 VectorCanvasExtensions::WorldToCanvasPoint(Vector3 worldPos, Canvas& canvas, Camera* cam) {
    if (!cam) cam = Camera::main();
    if (!cam) {
        platform::Log::Warning("WorldToCanvasPoint: no camera given and no main camera in the scene");
        return {};
    }
    // The projected depth is dropped here, since the canvas point's z is always 0.
    return ViewPortToCanvasPoint(cam->WorldToViewportPoint(worldPos), canvas);
}

Vector3 VectorCanvasExtensions::ScreenToCanvasPoint(Vector3 screenPos, Canvas& canvas, Camera* cam) {
    if (!cam) cam = Camera::main();
    // Every camera covers the whole screen, so without one the screen itself gives the viewport point.
    Vector3 view = cam ? cam->ScreenToViewportPoint(screenPos)
                       : Vector3{screenPos.x / static_cast<float>(platform::Screen::width()),
                                 screenPos.y / static_cast<float>(platform::Screen::height()), screenPos.z};
    return ViewPortToCanvasPoint(view, canvas);
}

Vector3 VectorCanvasExtensions::CanvasToWorldPoint(Vector3 canvasPos, float zDepth, Canvas& canvas,
                                                   Camera& cam) {
    platform::Ray ray = cam.ViewportPointToRay(CanvasToViewPort(canvasPos, canvas));
    // A camera at z = -10 with zDepth 0 asks for the point at 10; fabs gives the same for a camera
    // at z = 10.
    return ray.GetPoint(std::fabs(cam.transform().position().z - zDepth));
}

} // namespace Keldo::Helpers

/*
 * Captures a camera's matrix and lens values once, then maps world points through them to pixels
 * by way of view positions scaled to -1..1.
 */
#include "platform/ui/UiView.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include <cmath>

namespace platform {

UiView UiView::Of(const Camera* cam) {
    UiView v;
    v.screenWidth = static_cast<float>(Screen::width());
    v.screenHeight = static_cast<float>(Screen::height());
    if (!cam) return v;
    v.valid = true;
    v.worldToCamera = cam->worldToCameraMatrix();
    v.orthographic = cam->orthographic;
    v.tanHalfFov = std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
    v.aspect = cam->aspect();
    v.orthographicSize = cam->orthographicSize;
    v.nearClip = cam->nearClipPlane;
    return v;
}

bool UiView::Project(Vector3 world, Vector2& screen, float& depth, float& pixelsPerUnit) const {
    if (!valid) return false;
    Vector3 p = worldToCamera.MultiplyPoint3x4(world);
    depth = p.z;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        screen = {(p.x / w + 1.0f) * 0.5f * screenWidth, (p.y / h + 1.0f) * 0.5f * screenHeight};
        pixelsPerUnit = screenHeight / (2.0f * h);
        return p.z >= nearClip;
    }
    // This comes before the division by depth. On this path depth is already written, but screen
    // and pixelsPerUnit are not.
    if (p.z < nearClip) return false;
    // At depth 10 with tanHalfFov 0.5 the half height is 5, so 1000 screen pixels span 10 units
    // and pixelsPerUnit is 100.
    float halfH = p.z * tanHalfFov, halfW = halfH * aspect;
    screen = {(p.x / halfW + 1.0f) * 0.5f * screenWidth, (p.y / halfH + 1.0f) * 0.5f * screenHeight};
    pixelsPerUnit = screenHeight / (2.0f * halfH);
    return true;
}

} // namespace platform

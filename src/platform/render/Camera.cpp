/*
 * Finds the main camera and converts points between world, viewport (0 to 1 across the screen) and
 * pixels. The z of a viewport or screen point is the depth along the camera's local z axis in
 * world units, and it passes through the conversions unscaled. Screen conversions go through the
 * viewport ones, which branch on orthographic or perspective and share the same half-height and
 * half-width arithmetic, so a change to one direction must be mirrored in the other.
 */
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneManager.h"

namespace platform {

// A tagged object without a live, enabled Camera is refused by the test, so the search can go on
// to another with the same tag.
Camera* Camera::main() {
    SceneManager& sm = SceneManager::Current();
    if (!sm.hasActiveScene()) return nullptr;
    Camera* found = nullptr;
    sm.activeScene().FindWithTag("MainCamera", [&found](const SceneObject& o) {
        for (auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->IsAlive() && cam->enabled()) {
                found = cam;
                return true;
            }
        return false;
    });
    return found;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    // Both are cast first because integer division would turn 1920 / 1080 into 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is left out, so a scaled camera object does not distort the view; ViewportToWorldPoint
    // ignores scale too.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 at an aspect of 16:9 shows 10 units by
        // about 17.8.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return {(view.x / w + 1.0f) * 0.5f, (view.y / h + 1.0f) * 0.5f, view.z};
    }
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Avoids dividing by zero in the camera's own plane; the returned z is still the true one.
    // Behind the camera z is negative and x and y come out mirrored, so callers should check its
    // sign.
    float z = view.z != 0.0f ? view.z : 1e-6f;
    return {(view.x / (z * t * aspect()) + 1.0f) * 0.5f, (view.y / (z * t) + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        view = {nx * w, ny * h, v.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // The visible half-height grows with depth: at 60 degrees and depth 10 it is about 5.77.
        // At depth 0 every viewport point falls on the camera's position.
        view = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

// The ray starts on the near plane, not at the camera. In perspective its direction is the step
// between two points one unit of depth apart, so its length is 1 at the centre of the view and
// more towards the edges. The z of v is ignored.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

} // namespace platform

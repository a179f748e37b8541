#pragma once
#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Ray.h"
#include "platform/scene/Behaviour.h"

namespace platform {

// A view into the scene: perspective or orthographic, looking along its object's +z.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right, with z the distance in
// front of the camera; screen points are pixels from the bottom left.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    Color backgroundColor = Color::FromHex(0x7fb2e5);
    float depth = 0; // cameras draw in ascending depth

    // The first enabled camera tagged "MainCamera" on an active object of the active scene, or none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
};

} // namespace platform

#pragma once
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/render/Forward.h"

namespace platform {

// A camera prepared for projecting many world points to the screen (world-space interface).
struct UiView {
    bool valid = false;
    Matrix4x4 worldToCamera;
    bool orthographic = false;
    float tanHalfFov = 0.577f, aspect = 1, orthographicSize = 5, nearClip = 0.3f;
    float screenWidth = 0, screenHeight = 0;

    // The view of cam (none: an invalid view) on the current screen.
    static UiView Of(const Camera* cam);

    // The pixel position of a world point, its depth in front of the camera and how many pixels one world
    // unit spans there; false when there is no camera or the point is not in front of the near plane.
    bool Project(Vector3 world, Vector2& screen, float& depth, float& pixelsPerUnit) const;
};

} // namespace platform

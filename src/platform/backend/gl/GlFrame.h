#pragma once
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"

namespace platform {

// What the passes of one frame share about the camera and the target.
struct GlFrameView {
    Matrix4x4 view, viewProjection;
    Vector3 cameraPosition, cameraForward, cameraRight, cameraUp;
    bool orthographic = false;
    float pixelsPerUnit = 1;   // screen pixels per world unit at distance 1 (orthographic: at any distance)
    int width = 0, height = 0; // framebuffer pixels
    float uiScaleX = 1, uiScaleY = 1; // framebuffer pixels per interface pixel
};

// Counters of the last frame, to see that batching works.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0; // drawn, after culling
    int culledMeshes = 0;
    int vertices = 0; // of meshes
    int triangles = 0;
    int shadowBlobs = 0;
    int lineSegments = 0;
    int billboards = 0;
    int uiItems = 0;
    int glyphs = 0;
};

} // namespace platform

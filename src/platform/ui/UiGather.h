#pragma once
#include "platform/render/DrawList.h"
#include "platform/scene/Forward.h"

namespace platform {

// Appends the interface of the scene to the frame's draw list, in screen pixels: world-space trees first
// (projected through the main camera, farther first), then screen canvases by sorting order; within a
// canvas, hierarchy order. Items are clipped by the masks above them (scroll view viewports).
void GatherInterface(Scene& scene, DrawList& out);

} // namespace platform

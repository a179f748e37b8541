#pragma once
#include "platform/render/Renderer.h"

namespace platform {

// Draws the primitive of an animated figure (a soldier's body or skin); a separate kind so the game can
// tell figures from rigid meshes.
class SkinnedMeshRenderer : public Renderer {};

} // namespace platform

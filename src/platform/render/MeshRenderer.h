#pragma once
#include "platform/render/Renderer.h"

namespace platform {

// Draws a rigid primitive: bodies, turrets, towers, gates, ground.
class MeshRenderer : public Renderer {};

} // namespace platform

#pragma once
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Keldo::Helpers {

// Debug shapes drawn as lines through platform::DebugLines.
struct DebugDrawExtensions {
    // The twelve edges of the box centred on pos, turned by rot, with edge lengths scale.x, .y and .z
    // along its right, up and forward directions; drawn for one frame.
    static void DrawCube(platform::Vector3 pos, platform::Vector3 scale, platform::Quaternion rot,
                         platform::Color color = platform::Color::white());
};

} // namespace Keldo::Helpers

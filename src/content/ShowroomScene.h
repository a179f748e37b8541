#pragma once
#include "platform/scene/Scene.h"

namespace content {

// The showroom (`--scene showroom`): what the engine draws on one screen — primitives and materials, two
// soldiers and a tank in the sides' colours, a gate, particles, a line, a world-space bar, and interface
// widgets with text.
void BuildShowroomScene(platform::Scene& scene);

} // namespace content

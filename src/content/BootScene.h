#pragma once
#include "platform/scene/Scene.h"

namespace content {

// The first scene: a camera over an empty field until the battle scenes exist.
void BuildBootScene(platform::Scene& scene);

} // namespace content

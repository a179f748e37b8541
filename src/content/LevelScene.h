#pragma once
#include "platform/scene/Scene.h"

namespace content {

// A level scene (build index = level number): lane, trenches, tiles, bases, towers, the spawn manager
// with both sides' parents, the camera rig with its shake, and the level's interface.
void BuildLevelScene(platform::Scene& scene, int level);

// Scene 0: opens the stored level's scene.
void BuildBootScene(platform::Scene& scene);

} // namespace content

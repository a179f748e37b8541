#pragma once
#include "content/LevelLayout.h"
#include "platform/scene/Scene.h"

namespace content {

// The level's obstacles and their manager: mine fields at their points, the river and the bridge stretches
// (each with the plain stretch it replaces), and the artillery strikes aimed at the player's soldiers.
void BuildObstacles(platform::Scene& s, const LevelLayout& layout, platform::SceneObject& playerSoldiers);

// Tufts of grass over the field beside the lane, each given its own size and turn at start.
void BuildGrass(platform::Scene& s, const LevelLayout& layout);

} // namespace content

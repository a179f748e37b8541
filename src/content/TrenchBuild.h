#pragma once
#include "content/LevelLayout.h"
#include "platform/scene/Scene.h"

class TrenchManager;
class TowerBehaviour;

namespace content {

// The level's trenches under their manager: each with its pit, sandbags, the up, down and pass buttons
// beside the lane, a tap area that picks it as the target, a hold slider and (last child) its target flag.
// The enemy tower gets its target flag as its last child and can be tapped as the target too.
TrenchManager& BuildTrenches(platform::Scene& s, const LevelLayout& layout, TowerBehaviour& enemyTower);

} // namespace content

#pragma once
#include "content/EffectRecipes.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

class TowerBehaviour;

namespace content {

// A side's tower at z on the lane: tag "Tower" on its side's layer, a solid box for target queries, the
// mesh and tent, 24 loose debris pieces (hidden until it falls), a health bar, the hold slider, a flag,
// and a guard soldier made from the side's soldier template.
TowerBehaviour& BuildTower(platform::Scene& scene, bool side, float z, const BattleEffects& fx,
                           const platform::Template& soldierTemplate);

} // namespace content

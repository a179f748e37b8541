#pragma once
#include "content/EffectRecipes.h"
#include "content/LevelLayout.h"
#include "content/SoldierKinds.h"
#include "platform/scene/Template.h"

namespace content {

// The soldier template of one side (true: the player's), laid out as the soldier's components expect:
// child 0 the figure (ragdoll parts, skins, helmets, guns), child 1 the vehicle bodies (tank, carrier,
// launcher), child 2 the health bar, child 3 the experience bar, child 4 the head effects. The level's
// difficulty sets what a level-up takes off a kind's values.
platform::Template BattleSoldierTemplate(bool side, const SoldierKinds& tuning, const BattleEffects& effects,
                                         const LevelDifficulty& difficulty);

} // namespace content

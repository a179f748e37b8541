#pragma once
#include "platform/scene/Template.h"

namespace content {

// The effect templates the battle spawns: hit and death bursts, muzzle flashes, tower hits and explosions.
// (The projectiles are in ProjectileRecipes.)
struct BattleEffects {
    platform::Template blood, spark, damage, gunFlash, gunFlash2, grenadeThrow, spawnPuff, levelUp;
    platform::Template towerDecal, towerDirt, towerExplosion;

    static BattleEffects Make();
};

} // namespace content

#pragma once
#include "platform/scene/Template.h"

namespace content {

// The effect and projectile templates the battle spawns: hit and death bursts, muzzle flashes, tower hits
// and explosions, and the projectiles (which for now only fly off and vanish).
struct BattleEffects {
    platform::Template blood, spark, damage, gunFlash, gunFlash2, grenadeThrow, spawnPuff, levelUp;
    platform::Template towerDecal, towerDirt, towerExplosion;
    platform::Template rocket, tankShell, apcShot, grenade;

    static BattleEffects Make();
};

} // namespace content

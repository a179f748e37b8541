#pragma once
#include "platform/scene/Template.h"
#include <vector>

namespace content {

// What flies and explodes in a battle: the projectiles of one side's soldiers (rockets, tank shells,
// carrier shots, grenades, each with its smoke trail and its blast of fire, flash and smoke), and the bomb
// strikes (the spawn manager's skills and the artillery of the obstacles).
struct ProjectileTemplates {
    platform::Template rocket, tankShell, apcShot, grenade;

    // The projectiles of a side (true: the player's); their blasts hurt the other side.
    static ProjectileTemplates Make(bool side);
};

namespace Strikes {
// The player's skills, in skill index order: a bombardment that kills, and a gas strike that poisons.
std::vector<platform::Template> Skills();
// The recurring artillery of a level: a few bombs on the area that hit soldiers of both sides.
platform::Template Artillery();
// One bomb's blast, also used by the mines.
platform::Template Blast(float size);
} // namespace Strikes

} // namespace content

#pragma once
#include "platform/physics/LayerMask.h"

// The game's physics layers, named once: the enemy's soldiers and tower sit on layer 9, the player's on
// layer 10, loose pieces on 11, the fallen on 12, currency pick-ups on 13. A side is true for the player's
// side, false for the enemy's.
namespace GameLayers {

inline constexpr int Enemy = 9;
inline constexpr int Player = 10;
// Loose pieces (ragdoll parts, dropped guns, debris, projectiles), which the soldiers of neither side push.
inline constexpr int Debris = 11;
// What is left of the dead (ragdoll parts, dropped guns, wrecks): falls on the ground and on loose pieces,
// never on each other, so that a field of the dead costs each of them a contact with the ground only.
inline constexpr int Fallen = 12;
// Currency pick-ups: they fall on the ground, static colliders and loose pieces, and pass through each
// other, the soldiers of both sides and the fallen, so that the heap of coins a crowd's deaths drop costs
// each coin its contact with the ground.
inline constexpr int PickUps = 13;

// The layer of a side's soldiers and tower.
constexpr int OfSide(bool side) {
    return side ? Player : Enemy;
}
// The mask of a side's own layer, and of the side it fights.
constexpr platform::LayerMask MaskOfSide(bool side) {
    return platform::LayerMask::Of(OfSide(side));
}
constexpr platform::LayerMask OpponentsOf(bool side) {
    return MaskOfSide(!side);
}

} // namespace GameLayers

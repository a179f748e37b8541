#pragma once

// The game's physics layers, named once. The player's soldiers and tower sit on PlayerSide, the enemy's on
// EnemySide; loose pieces (ragdoll parts, debris, dropped guns) on Debris, which the sides do not push.
namespace GameLayers {
inline constexpr int Default = 0;
inline constexpr int EnemySide = 9;
inline constexpr int PlayerSide = 10;
inline constexpr int Debris = 11;

inline constexpr int MaskOf(int layer) {
    return 1 << layer;
}
// The layer of a side (true: the player's).
inline constexpr int SideLayer(bool side) {
    return side ? PlayerSide : EnemySide;
}
// The layers a side's soldiers look into for targets.
inline constexpr int EnemyMaskOf(bool side) {
    return MaskOf(SideLayer(!side));
}
} // namespace GameLayers

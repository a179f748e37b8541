#pragma once
#include <array>
#include <span>

namespace platform {
class Transform;
}

// Where a soldier's parts sit in the object tree that its recipe builds (BattleSoldierTemplate in
// content/SoldierRecipe.cpp). The soldier's components reach its parts by these child indices; the recipe
// builds the tree in this order, and a test holds the two together.
namespace SoldierTree {

// Children of the soldier (and kFigure of a carrier's rider too).
inline constexpr int kFigure = 0;   // the foot soldier's figure, with its animation
inline constexpr int kVehicles = 1; // the vehicle bodies, one per vehicle kind, in kind order
inline constexpr int kHealthBar = 2;
inline constexpr int kExpBar = 3;
inline constexpr int kHeadEffects = 4;

// A vehicle kind's body among the vehicle bodies (tank, carrier, rocket launcher).
inline constexpr int VehicleBodyOf(int soldierIndex) {
    return soldierIndex - 7;
}
// Children of a vehicle body: first its gun holder, whose first child is the gun. A gun holder's (and a foot
// soldier's gun's) last child is its muzzle.
inline constexpr int kGunHolder = 0;
inline constexpr int kGun = 0;
// The rifleman's gun (the first of the figure's guns) carries its rifle's mesh as its first child.
inline constexpr int kRifleMesh = 0;
// The carrier's armour plates, children of its body, in the order they are blown off.
inline constexpr std::array<int, 2> kCarrierArmour = {3, 2};

// The carrier's riders, from the soldier: one seated on its body, one at its gun.
inline constexpr std::array<int, 3> kCarrierRider = {kVehicles, VehicleBodyOf(8), 1};
inline constexpr std::array<int, 5> kCarrierGunner = {kVehicles, VehicleBodyOf(8), kGunHolder, kGun, 0};

// The descendant of `t` at the path of child indices, or null where a child is missing.
platform::Transform* Find(platform::Transform& t, std::span<const int> path);

} // namespace SoldierTree

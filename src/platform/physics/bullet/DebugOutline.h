#pragma once
// Wire outlines of the colliders in the world, for the debug overlay.
#include "platform/core/Color.h"
#include "platform/physics/bullet/Records.h"
#include "platform/physics/bullet/SlotList.h"
#include <functional>
#include <memory>
#include <vector>

namespace platform::detail {

using LineSink = std::function<void(const Vector3& a, const Vector3& b, Color)>;

// Triggers yellow, static green, kinematic blue, dynamic white (grey while asleep).
void DrawOutlines(const SlotList<ColliderSlot>& slots, const LineSink& line);

} // namespace platform::detail

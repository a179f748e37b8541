#pragma once
#include "content/SoldierTuning.h"
#include "platform/core/Color.h"
#include "platform/scene/Template.h"
#include <string>

namespace content {

// A foot soldier's recipe: capsule body, head, helmet cap, gun and pack in its side's colour, facing +z,
// shaped by its kind's tuning. The tuning is copied into the recipe, so every copy is built the same.
platform::Template SoldierTemplate(std::string name, const SoldierTuning& tuning, platform::Color side);

} // namespace content

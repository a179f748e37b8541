#pragma once
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

class TileManager;

namespace content {

// The grid of 20 tiles (five columns of 2.3, four rows) above the player's base, under its manager.
TileManager& BuildTileGrid(platform::Scene& s);

// The merge gate a purchase places: an arch of either type (green Plus, violet Power) with a single-tile
// and a double-tile model and its value in large white text; level 1, start value 2.
platform::Template GateTemplate();

} // namespace content

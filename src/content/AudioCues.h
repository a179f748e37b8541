#pragma once
#include "game/level/Sound.h"
#include <vector>

namespace content {

// The game's sound cues with their clips made in code: the button click, the two background loops, the
// named cues of the level flow and the battle's shots, launches and grenades (with voice limits).
std::vector<Sound> GameSounds();

} // namespace content

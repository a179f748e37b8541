#pragma once

namespace content {

// Loads every data file the game reads, so a fault stops the program before the first scene.
void CheckGameData();

} // namespace content

#pragma once

// How an obstacle object reacts to the soldiers that touch it.
enum class ObstacleType { ArtileryStrike = 0, River = 1, Mines = 2, Bridge = 3 };

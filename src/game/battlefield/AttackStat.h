#pragma once

// The effect of the player's Attack stat, the multiplier of tap damage. The one place that reads it: until
// the stats handler is in the game this is the effect of a player who has bought no Attack level.
float AttackStatMagnitude();

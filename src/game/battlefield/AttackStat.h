#pragma once

// The effect of the player's Attack stat, the multiplier of tap damage. The one place that reads it: the
// scene's stats handler's Attack effect, or 1 (no Attack bought) in a scene without one.
float AttackStatMagnitude();

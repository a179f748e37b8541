#pragma once

// The names and tags of what the bots press, as the level scenes build them: one place to change when a
// scene renames a control.
namespace BotElements {
// The level interface.
inline constexpr const char* TapToStart = "TapToStart";
inline constexpr const char* NextButton = "NextButton";
inline constexpr const char* RetryButton = "RetryButton";
// The upgrade panel: its toggle and the three buttons, in the order gate, spawn rate, income.
inline constexpr const char* UpgradeToggle = "UpgradeToggle";
inline constexpr const char* UpgradeButtons[3] = {"GateButton", "SpawnRateButton", "IncomeButton"};
// Merge gates on the tiles carry this tag and show their value in a text label.
inline constexpr const char* GateTag = "Multiplier";
// Trenches carry this tag; each has these children: the area that picks it as the target and the pass
// toggle. The enemy's tower (the one at the far end) is picked as the target by a press on it.
inline constexpr const char* TrenchTag = "Trenches";
inline constexpr const char* TrenchPickArea = "PickArea";
inline constexpr const char* TrenchPassToggle = "PassToggle";
inline constexpr const char* TrenchUpButton = "UpButton";
inline constexpr const char* TowerTag = "Tower";
} // namespace BotElements

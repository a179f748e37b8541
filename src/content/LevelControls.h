#pragma once
#include "content/EffectRecipes.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

class InGameUI;

namespace content {

// The level interface's controls: the spawn bar with its cover and the upgrade panel with its three
// buttons and toggle, wired to `ui` along with its prices and the gate and effect templates.
void BuildLevelControls(platform::Scene& scene, platform::Transform& root, InGameUI& ui,
                        const BattleEffects& fx);
// The pause button and the pause panel with the volume slider, the speed-up and the two toggles. Built
// over everything else of the level's interface (the start screen and the shop's panels included), so
// that the pause button pauses from every screen.
platform::Button& BuildPauseControls(platform::Scene& scene, platform::Transform& root, InGameUI& ui);

} // namespace content

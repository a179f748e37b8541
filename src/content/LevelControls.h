#pragma once
#include "content/EffectRecipes.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

class InGameUI;

namespace content {

// The level interface's controls: the spawn bar with its cover, the upgrade panel with its three buttons
// and toggle, and the pause panel with the volume slider, the speed-up and
// the two toggles; wired to `ui` along with its prices and the gate and effect templates.
void BuildLevelControls(platform::Scene& scene, platform::Transform& root, InGameUI& ui,
                        const BattleEffects& fx, platform::Button& pauseButton);

} // namespace content

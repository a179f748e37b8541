#pragma once
#include "platform/scene/Scene.h"

namespace content {

// A practice target beside the player's tower that pays diamonds for taps.
void BuildPracticeTarget(platform::Scene& s);

} // namespace content

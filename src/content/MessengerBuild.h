#pragma once
#include "platform/scene/Scene.h"

namespace content {

// A messenger on the sideline that the player steers by dragging.
void BuildMessenger(platform::Scene& s);

} // namespace content

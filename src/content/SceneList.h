#pragma once
#include "platform/scene/SceneManager.h"
#include <vector>

namespace content {

// The game's build list of scenes, in build-index order.
std::vector<platform::SceneManager::Entry> SceneList();

} // namespace content

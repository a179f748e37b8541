#pragma once
#include "platform/scene/SceneManager.h"
#include <string_view>
#include <vector>

namespace content {

// The game's build list of scenes, in build-index order: 0 the boot scene, 1 to the level count the level
// scenes, then the showroom.
std::vector<platform::SceneManager::Entry> SceneList();

// The build index of the scene of that name, or -1.
int SceneIndexOf(std::string_view name);

} // namespace content

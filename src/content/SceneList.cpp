#include "content/SceneList.h"
#include "content/BootScene.h"

namespace content {

std::vector<platform::SceneManager::Entry> SceneList() {
    return {{"Boot", BuildBootScene}};
}

} // namespace content

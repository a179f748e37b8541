#include "content/SceneList.h"
#include "content/ShowroomScene.h"
#include "platform/picking/WorldPicking.h"

namespace content {

namespace {
// Every scene of the game takes presses on its world objects.
platform::SceneManager::Entry WithPicking(std::string name, std::function<void(platform::Scene&)> build) {
    return {std::move(name), [build = std::move(build)](platform::Scene& scene) {
                scene.GetSystem<platform::WorldPicking>();
                build(scene);
            }};
}
} // namespace

std::vector<platform::SceneManager::Entry> SceneList() {
    return {WithPicking("Showroom", BuildShowroomScene)};
}

} // namespace content

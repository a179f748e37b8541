/*
 * Lists the game's scenes as names with build functions, and finds a scene's index by searching
 * that same list, so index and order agree. Nothing is cached: each call loads the tuning again.
 */
#include "content/SceneList.h"
#include "content/GameTuning.h"
#include "content/LevelScene.h"
#include "content/ShopScene.h"
#include "content/ShowroomScene.h"
#include "platform/picking/WorldPicking.h"

namespace content {

namespace {
// Every scene of the game takes presses on its world objects.
platform::SceneManager::Entry WithPicking(std::string name, std::function<void(platform::Scene&)> build) {
    return {std::move(name), [build = std::move(build)](platform::Scene& scene) {
                // Asked for before the build runs; the returned system itself isn't needed here.
                scene.GetSystem<platform::WorldPicking>();
                build(scene);
            }};
}
} // namespace

std::vector<platform::SceneManager::Entry> SceneList() {
    std::vector<platform::SceneManager::Entry> list;
    list.push_back(WithPicking("Boot", BuildBootScene));
    int levels = GameTuning::Load().levelCountOfGame;
    for (int i = 1; i <= levels; ++i)
        list.push_back(
            WithPicking("Level" + std::to_string(i), [i](platform::Scene& s) { BuildLevelScene(s, i); }));
    // With 30 levels the boot scene is 0, Level30 is 30, the showroom 31 and the shop 32.
    list.push_back(WithPicking("Showroom", BuildShowroomScene));
    list.push_back(WithPicking("Shop", BuildShopScene));
    return list;
}

int SceneIndexOf(std::string_view name) {
    auto list = SceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace content

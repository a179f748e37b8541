/*
 * Swaps the active scene in two steps: a request stores a build index in pending_, and
 * ProcessPendingLoad later destroys the old scene and builds the new one. The immediate form for a
 * build index runs both steps back to back, or stops after the first while a frame is running.
 * Teardown and build run inside a ServicesScope when a services table is set.
 */
#include "platform/scene/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include <stdexcept>

namespace platform {

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(sceneCountInBuildSettings()) + " scenes");
        return false;
    }
    // A later request overwrites an earlier one: after LoadScene(1) and LoadScene(2), scene 2
    // alone loads.
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    // With duplicate names the entry with the lowest index wins.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return LoadScene(static_cast<int>(i));
    Log::Error("cannot load scene '" + std::string(name) + "': it is not in the build list");
    return false;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!LoadScene(buildIndex)) return false;
    if (inFrame_) {
        Log::Warning("LoadSceneNow(" + std::to_string(buildIndex) +
                     ") inside a frame: the scene loads at the frame's end");
        return true;
    }
    return ProcessPendingLoad();
}

Scene& SceneManager::LoadSceneNow(std::string name, const std::function<void(Scene&)>& build) {
    if (inFrame_)
        throw std::logic_error("LoadSceneNow('" + name +
                               "') inside a frame: the scene being walked cannot go; use LoadScene");
    std::optional<ServicesScope> scope;
    if (services_) scope.emplace(*services_);
    active_.reset();
    // Index -1 matches no build list entry, as valid ones start at 0.
    active_ = std::make_unique<Scene>(std::move(name), -1);
    if (build) {
        Scene::BuildScope b(*active_);
        build(*active_);
    }
    return *active_;
}

bool SceneManager::ProcessPendingLoad() {
    if (!pending_) return false;
    std::optional<ServicesScope> scope;
    if (services_) scope.emplace(*services_);
    int index = *pending_;
    // Cleared before the build runs, so a load requested by the build function stays pending for
    // the next call.
    pending_.reset();
    active_.reset(); // the old scene goes first: its singletons must not see the new one
    active_ = std::make_unique<Scene>(buildList_[static_cast<size_t>(index)].name, index);
    if (buildList_[static_cast<size_t>(index)].build) {
        Scene::BuildScope b(*active_);
        buildList_[static_cast<size_t>(index)].build(*active_);
    }
    return true;
}

void SceneManager::Unload() {
    std::optional<ServicesScope> scope;
    if (services_) scope.emplace(*services_);
    // Drops the request too, or a later ProcessPendingLoad would bring a scene back.
    pending_.reset();
    active_.reset();
}

SceneManager& SceneManager::Current() {
    return Services::Get(&Services::scenes, "SceneManager::Current()");
}

} // namespace platform

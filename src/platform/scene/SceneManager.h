#pragma once
#include "platform/scene/Scene.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Services;

// The build list of scenes and the active one. Loads are deferred to the end of the frame, when the whole
// active scene is torn down and the new one built; the active scene is never torn down while a frame walks
// it.
class SceneManager {
public:
    struct Entry {
        std::string name;
        std::function<void(Scene&)> build;
    };

    void SetBuildList(std::vector<Entry> list) { buildList_ = std::move(list); }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    const std::vector<Entry>& buildList() const { return buildList_; }

    bool hasActiveScene() const { return active_ != nullptr; }
    Scene& activeScene() const { return *active_; }

    // Requests a load at the end of this frame; an index outside the build list is refused with an error.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Loads at once (boot, tests). Inside a frame the load is deferred to the frame's end, with a warning.
    bool LoadSceneNow(int buildIndex);
    // Builds an ad-hoc scene that is not in the build list (tests, tools); throws std::logic_error inside a
    // frame, where the scene being walked cannot go.
    Scene& LoadSceneNow(std::string name, const std::function<void(Scene&)>& build);
    // Carries out a requested load; returns whether one happened.
    bool ProcessPendingLoad();
    // Tears the active scene down.
    void Unload();

    // Set by the Engine: the table its scenes are built and torn down under, and whether a frame is running.
    void SetServices(Services* services) { services_ = services; }
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
    bool inFrame() const { return inFrame_; }

    // The scenes of the running engine (see Services).
    static SceneManager& Current();

private:
    std::vector<Entry> buildList_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
    Services* services_ = nullptr;
    bool inFrame_ = false;
};

} // namespace platform

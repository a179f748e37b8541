#pragma once
#include "platform/render/Forward.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include <vector>

namespace platform {

// The visible renderers of a scene (enabled, on active objects), kept up to date by their enable and
// disable, so gathering a frame never searches the scene.
class RenderWorld : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Bookkeeping; }

    void Add(Renderer& r);
    void Remove(Renderer& r);

    // Mesh renderers (everything but lines), and line renderers.
    const std::vector<Ref<Renderer>>& meshes() const { return meshes_; }
    const std::vector<Ref<LineRenderer>>& lines() const { return lines_; }

private:
    std::vector<Ref<Renderer>> meshes_;
    std::vector<Ref<LineRenderer>> lines_;
};

} // namespace platform

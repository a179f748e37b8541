/*
 * Files a renderer under lines or meshes and stores its position in the renderer itself, so
 * removal needs no search and adding twice has no effect.
 */
#include "platform/render/RenderWorld.h"
#include "platform/render/LineRenderer.h"

namespace platform {

void RenderWorld::Add(Renderer& r) {
    if (r.worldIndex_ >= 0) return;
    if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
        r.worldIndex_ = static_cast<int>(lines_.size());
        lines_.emplace_back(line);
    } else {
        r.worldIndex_ = static_cast<int>(meshes_.size());
        meshes_.emplace_back(&r);
    }
}

void RenderWorld::Remove(Renderer& r) {
    if (r.worldIndex_ < 0) return;
    // Swap-remove, keeping the moved entry's index in step.
    auto removeAt = [](auto& list, int index) {
        auto i = static_cast<size_t>(index);
        if (i + 1 < list.size()) {
            // Removing index 0 of three moves entry 2 into slot 0 and sets its index to 0; the
            // last entry is popped without a move.
            list[i] = list.back();
            if (Renderer* moved = list[i].Get()) moved->worldIndex_ = index;
        }
        list.pop_back();
    };
    if (dynamic_cast<LineRenderer*>(&r))
        removeAt(lines_, r.worldIndex_);
    else
        removeAt(meshes_, r.worldIndex_);
    r.worldIndex_ = -1;
}

} // namespace platform

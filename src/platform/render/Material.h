#pragma once
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Forward.h"
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Materials are shared objects: every holder of the same reference sees every change.
using MaterialRef = std::shared_ptr<Material>;

// The look of a surface: main colour, main texture offset and scale, and the queue it is drawn in.
class Material {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000; // and above: blended, drawn after opaque
    static constexpr int kOverlayQueue = 4000;     // and above, for lines: drawn over the whole scene

    std::string name;
    Color color = Color::white();
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = kOpaqueQueue;
    bool unlit = false; // emissive: drawn at full colour, ignoring light

    static MaterialRef Create(std::string name, Color color = Color::white(), int renderQueue = kOpaqueQueue);

    // A new material with the same values; the copy belongs to nobody.
    MaterialRef Clone() const;
    bool transparent() const { return renderQueue >= kTransparentQueue; }

private:
    friend class Renderer;
    uint64_t ownerId_ = 0; // instance id of the renderer that made this copy for itself, 0 when authored
};

} // namespace platform

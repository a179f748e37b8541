/*
 * Declares the particle pass, which needs one successful Init before Draw. It owns its GL objects,
 * so it cannot be copied and has to be destroyed while the context is current.
 */
#pragma once
#include "platform/backend/gl/GlFrame.h"
#include "platform/backend/gl/GlInstanceBuffer.h"
#include "platform/backend/gl/GlShader.h"
#include "platform/render/DrawList.h"
#include <string>
#include <vector>

namespace platform {

// Draws particles as soft round camera-facing sprites, back to front, in one call.
class GlBillboardPass {
public:
    GlBillboardPass() = default;
    ~GlBillboardPass();
    GlBillboardPass(const GlBillboardPass&) = delete;
    GlBillboardPass& operator=(const GlBillboardPass&) = delete;

    bool Init(std::string* error);
    void Draw(const std::vector<BillboardDraw>& billboards, const GlFrameView& view, RenderStats& stats);

private:
    // Three vec4 texels in the order the vertex shader fetches them; rotation uses x alone, in
    // radians.
    struct Instance {
        float positionSize[4];
        float color[4];
        float rotation[4];
    };
    GlShader shader_;
    unsigned vao_ = 0;
    GlInstanceBuffer sprites_;
    std::vector<std::pair<float, int>> order_;
    std::vector<Instance> instances_;
};

} // namespace platform

#pragma once
#include "platform/backend/gl/GlFrame.h"
#include "platform/backend/gl/GlShader.h"
#include "platform/render/DrawList.h"
#include <string>
#include <vector>

namespace platform {

// Draws line strips as camera-facing ribbons of their world width, never thinner than a pixel.
class GlLinePass {
public:
    GlLinePass() = default;
    ~GlLinePass();
    GlLinePass(const GlLinePass&) = delete;
    GlLinePass& operator=(const GlLinePass&) = delete;

    bool Init(std::string* error);
    // Which lines of the list a call draws, by their own onTop flag.
    enum class Only { All, InScene, OverScene };
    // onTop: drawn over everything, ignoring depth (debug lines, lines over the scene).
    void Draw(const std::vector<LineDraw>& lines, const GlFrameView& view, bool onTop, RenderStats& stats,
              Only only = Only::All);

private:
    struct Vertex {
        float position[3];
        float color[4];
        float pattern[2]; // x: the dash coordinate (scale and offset applied), y: 1 when dashed
    };
    GlShader shader_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Vector3> sides_;
};

} // namespace platform

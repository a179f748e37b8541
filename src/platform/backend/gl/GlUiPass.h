#pragma once
#include "platform/backend/gl/FontAtlas.h"
#include "platform/backend/gl/GlFrame.h"
#include "platform/backend/gl/GlInstanceBuffer.h"
#include "platform/backend/gl/GlShader.h"
#include "platform/render/DrawList.h"
#include <array>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Draws interface items in list order: rectangles and sprite looks as signed distance shapes, text as
// signed distance glyphs; consecutive items of one look share a draw call.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(const std::string& fontPath, const std::string& boldFontPath, std::string* error);
    void Draw(const std::vector<UiDraw>& items, const GlFrameView& view, RenderStats& stats);
    FontAtlas& font() { return font_; }

private:
    struct Instance {
        float rect[4]; // centre x, y, half width, half height (framebuffer pixels)
        float color[4];
        float shape[4];   // look, corner radius (text: extra stroke weight), fill mode, fill amount
        float extra[4];   // rotation (radians), outline width, pixels per distance unit, edge margin
        float uv[4];      // atlas rectangle of a glyph
        float outline[4]; // outline colour of text
    };
    struct Run {
        int program, first, count;
        bool clipped;
        ScreenRect clip; // framebuffer pixels
    };
    int LookId(const std::string& look);
    void Push(const Instance& in, int program);
    // Framebuffer pixels of the clip of the item now added.
    bool clipped_ = false;
    ScreenRect clip_;
    void AddRect(const UiRectDraw& r, const GlFrameView& view);
    void AddText(const UiTextDraw& t, const GlFrameView& view, RenderStats& stats);

    FontAtlas font_;
    std::array<GlShader, 13> programs_; // the sprite looks, then text
    std::array<int, 13> screenUniforms_{};
    unsigned vao_ = 0, atlas_ = 0;
    GlInstanceBuffer items_;
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<GlyphQuad> glyphs_;
    std::set<std::string> warnedLooks_;
};

} // namespace platform

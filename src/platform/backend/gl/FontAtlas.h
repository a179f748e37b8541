#pragma once
#include "platform/render/DrawList.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One glyph of laid-out text: its screen rectangle (pixels, origin bottom left) and atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Signed-distance glyphs of the regular and bold faces in one single-channel texture image. Glyphs are
// rendered once at a base size and scale to any text size; glyphs beyond ASCII are added on first use.
class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads both font files; false with a message naming the file that is missing or unreadable.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string* error);

    // Appends one quad per visible glyph of the text (lines split at '\n'), aligned in the rect and
    // vertically centred; size is the font's pixel height.
    void Layout(std::string_view utf8, ScreenRect rect, float size, TextAlign align, bool bold,
                std::vector<GlyphQuad>& out);
    // Width in pixels of the widest line of the text at the given size.
    float MeasureWidth(std::string_view utf8, float size, bool bold);
    // Distance in screen pixels that one unit of the stored distance (byte / 255) spans at this text size.
    float PixelsPerDistanceUnit(float size) const;

    int width() const { return kWidth; }
    int height() const { return kHeight; }
    const uint8_t* pixels() const { return pixels_.data(); }
    // Rows changed since the last call ([first, last) — empty when nothing changed).
    void TakeDirtyRows(int& first, int& last);

    static constexpr int kWidth = 2048, kHeight = 1024;
    static constexpr float kBaseSize = 48; // pixel height the distances are rendered at

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> pixels_;
};

} // namespace platform

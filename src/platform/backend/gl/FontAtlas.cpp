/*
 * Rasterizes glyphs of a regular and a bold face into one shared image of signed distances, at a
 * single base size that is scaled to the size asked for. Load parses both fonts and packs
 * printable ASCII; other characters are added the first time they are measured or laid out.
 * MeasureWidth and Layout walk text with the same decoding, kerning and advances, so alignment
 * matches what is placed. Because either can add glyphs, changed rows should be collected with
 * TakeDirtyRows after layout and before drawing.
 */
#include "platform/backend/gl/FontAtlas.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace platform {

namespace {

// These three belong together: from the edge value 128, falling 16 per pixel, the distance reaches
// 0 after 128 / 16 = 8 pixels, exactly the padding.
constexpr int kPadding = 8;             // base pixels of distance kept around each glyph
constexpr float kDistanceScale = 16.0f; // stored units per base pixel
constexpr unsigned char kOnEdge = 128;

struct Glyph {
    // False for spaces, control characters and glyphs that found no room; such a glyph draws no
    // quad but its advance still counts.
    bool hasBitmap = false;
    float advance = 0;                    // base pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // base pixels from the pen, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int index = 0; // glyph index in the font
};

// Decodes one UTF-8 sequence at i (advancing it); a malformed or cut-off sequence gives one U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    auto bad = [&]() {
        // Skipping the leftover continuation bytes makes a broken sequence yield one replacement
        // character instead of one per byte.
        while (i < s.size() && (byte(i) & 0xc0) == 0x80)
            ++i;
        return 0xfffdu;
    };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or a lead byte
    // of 0xf8 and above.
    int extra = c >= 0xf8 ? -1 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return bad();
    // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for 1, 2 or 3 further bytes. For
    // C3 A9, 0xC3 gives 3, then (3 << 6) | 0x29 is 0xE9.
    uint32_t cp = c & (0x3fu >> extra);
    for (int k = 0; k < extra; ++k) {
        uint8_t b = byte(i);
        if ((b & 0xc0) != 0x80) return bad();
        cp = (cp << 6) | (b & 0x3fu);
        ++i;
    }
    return cp;
}

// stb_truetype trusts its input: check the header and table directory fit before handing data to it.
bool LooksLikeTrueType(const std::vector<unsigned char>& d) {
    if (d.size() < 12) return false;
    uint32_t tag = (uint32_t{d[0]} << 24) | (uint32_t{d[1]} << 16) | (uint32_t{d[2]} << 8) | d[3];
    if (tag != 0x00010000u && tag != 0x74727565u /* true */) return false;
    size_t tables = (size_t{d[4]} << 8) | d[5];
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
    // 172 bytes.
    return d.size() >= 12 + tables * 16;
}

} // namespace

struct FontAtlas::Impl {
    struct Face {
        // The font info points into these bytes, so they must stay unchanged for as long as the
        // face is used.
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        float scale = 0;                            // font units to base pixels
        float ascent = 0, descent = 0, lineGap = 0; // base pixels
        // Growing an unordered_map does not move its elements, which the pointers in ascii and the
        // references returned by GetGlyph rely on.
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::array<const Glyph*, 128> ascii{}; // fast path into `glyphs`
        std::vector<float> asciiKern;          // base pixels between two ASCII characters; NaN until asked
    };
    Face faces[2];
    // Shelf packing of glyph bitmaps.
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    // First above last means nothing has changed; Place widens the range as it copies bitmaps.
    int dirtyFirst = kHeight, dirtyLast = 0;
    bool fullWarned = false;
    std::vector<uint8_t>* pixels = nullptr;

    const Glyph& GetGlyph(int faceIndex, uint32_t cp) {
        Face& f = faces[faceIndex];
        if (cp < 128 && f.ascii[cp]) return *f.ascii[cp];
        const Glyph& g = AddGlyph(f, faceIndex, cp);
        if (cp < 128) f.ascii[cp] = &g;
        return g;
    }

    // Kerning in base pixels between two characters of a face.
    float Kern(int faceIndex, uint32_t a, const Glyph& ga, uint32_t b, const Glyph& gb) {
        Face& f = faces[faceIndex];
        if (a < 128 && b < 128) {
            // One row of 128 per first character: 'A' (65) before 'V' (86) is entry 65 * 128 + 86
            // = 8406. NaN marks a pair not yet looked up, since 0 is a valid kerning.
            float& k = f.asciiKern[a * 128 + b];
            if (std::isnan(k))
                k = static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, ga.index, gb.index)) * f.scale;
            return k;
        }
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, ga.index, gb.index)) * f.scale;
    }

    const Glyph& AddGlyph(Face& f, int faceIndex, uint32_t cp) {
        auto it = f.glyphs.find(cp);
        if (it != f.glyphs.end()) return it->second;
        // Control characters (tabs, carriage returns) take no room.
        if (cp < 32) return f.glyphs.emplace(cp, Glyph{}).first->second;
        int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        // The test for '?' ends the recursion when the font lacks even that; its glyph 0 is then
        // used.
        if (index == 0 && cp != '?') {
            // The font has no such glyph: show a question mark in its place.
            const Glyph& q = GetGlyph(faceIndex, '?');
            // The copy shares the question mark's place in the atlas and its kerning index, so an
            // unknown character uses no further room.
            return f.glyphs.emplace(cp, q).first->second;
        }
        Glyph g;
        g.index = index;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, index, &advance, &lsb);
        g.advance = static_cast<float>(advance) * f.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, kOnEdge, kDistanceScale, &w,
                                               &h, &xoff, &yoff);
        // When Place fails, the glyph is still cached with its advance, so text keeps its spacing
        // and the bitmap is not computed again on each use.
        if (sdf && w > 0 && h > 0 && Place(sdf, w, h, g)) {
            g.hasBitmap = true;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            // The offsets count down from the baseline while glyph boxes count up: yoff -30 with h
            // 40 gives a top of 30 and a bottom of -10.
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        return f.glyphs.emplace(cp, g).first->second;
    }

    // Fills shelves from left to right and opens a new one below the tallest glyph of the last.
    // The spare pixel after each glyph and shelf keeps texture filtering from picking up a
    // neighbour. Nothing is ever freed, so a full atlas stays full.
    bool Place(const unsigned char* sdf, int w, int h, Glyph& g) {
        if (shelfX + w + 1 > kWidth) {
            shelfX = 1;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (shelfY + h + 1 > kHeight) {
            if (!fullWarned) Log::Warning("font atlas is full: further new characters are not drawn");
            fullWarned = true;
            return false;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w,
                        pixels->begin() + static_cast<ptrdiff_t>((shelfY + row) * kWidth + shelfX));
        // Texture v runs down the image rows; y1 (glyph top) maps to the first row.
        g.u0 = static_cast<float>(shelfX) / kWidth;
        g.u1 = static_cast<float>(shelfX + w) / kWidth;
        g.v1 = static_cast<float>(shelfY) / kHeight;
        g.v0 = static_cast<float>(shelfY + h) / kHeight;
        // The row range is half-open: dirtyLast is one past the last changed row.
        dirtyFirst = std::min(dirtyFirst, shelfY);
        dirtyLast = std::max(dirtyLast, shelfY + h);
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    // Impl writes through this pointer, so pixels_ must stay at the same address while the atlas
    // lives.
    impl_->pixels = &pixels_;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string* error) {
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        auto& face = impl_->faces[i];
        std::ifstream in(*paths[i], std::ios::binary);
        if (!in) {
            if (error)
                *error = "font file " + *paths[i] +
                         " is missing or unreadable (install the fonts-dejavu-core package)";
            return false;
        }
        face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!LooksLikeTrueType(face.data) || !stbtt_InitFont(&face.info, face.data.data(), 0)) {
            if (error) *error = "font file " + *paths[i] + " is not a TrueType font";
            return false;
        }
        face.scale = stbtt_ScaleForPixelHeight(&face.info, kBaseSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
        face.ascent = static_cast<float>(ascent) * face.scale;
        face.descent = static_cast<float>(descent) * face.scale;
        face.lineGap = static_cast<float>(gap) * face.scale;
        face.glyphs.clear();
        // These pointers lead into glyphs, so they have to be emptied along with it.
        face.ascii.fill(nullptr);
        face.asciiKern.assign(128 * 128, std::numeric_limits<float>::quiet_NaN());
        // Packing the printable characters now spares the first text drawn most of the work of
        // making glyphs.
        for (uint32_t cp = 32; cp < 127; ++cp)
            impl_->GetGlyph(i, cp);
    }
    return true;
}

float FontAtlas::PixelsPerDistanceUnit(float size) const {
    // A texture sample from 0 to 1 spans 255 stored units at 16 per base pixel, so at the base
    // size it covers 15.9375 pixels, and at twice that size 31.875.
    return 255.0f / kDistanceScale * (size / kBaseSize);
}

float FontAtlas::MeasureWidth(std::string_view utf8, float size, bool bold) {
    int fi = bold ? 1 : 0;
    float k = size / kBaseSize, widest = 0, line = 0;
    uint32_t previous = 0;
    const Glyph* previousGlyph = nullptr;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            // Forgetting the glyph stops kerning between the last character of one line and the
            // first of the next.
            previousGlyph = nullptr;
            continue;
        }
        const Glyph& g = impl_->GetGlyph(fi, cp);
        if (previousGlyph) line += impl_->Kern(fi, previous, *previousGlyph, cp, g) * k;
        line += g.advance * k;
        previous = cp;
        previousGlyph = &g;
    }
    return std::max(widest, line);
}

void FontAtlas::Layout(std::string_view text, ScreenRect rect, float size, TextAlign align, bool bold,
                       std::vector<GlyphQuad>& out) {
    if (text.empty() || size <= 0) return;
    int fi = bold ? 1 : 0;
    auto& face = impl_->faces[fi];
    float k = size / kBaseSize;
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float lineHeight = (face.ascent - face.descent + face.lineGap) * k;
    // The line gap counts only between lines. With ascent 30, descent -10, gap 2 and k 1, two
    // lines make 40 + 42 = 82; in a rect from 0 to 100 the top is 91 and the baselines are 61 and
    // 19.
    float block = (face.ascent - face.descent) * k + static_cast<float>(lines - 1) * lineHeight;
    float top = rect.y + rect.height * 0.5f + block * 0.5f;
    float baseline = top - face.ascent * k;
    size_t lineStart = 0;
    // The <= lets a text ending in a newline lay out its empty last line, matching the count
    // above; lineStart then becomes size + 1 and ends the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float width = MeasureWidth(line, size, bold);
        float pen = rect.x;
        if (align == TextAlign::Center) pen += (rect.width - width) * 0.5f;
        if (align == TextAlign::Right) pen += rect.width - width;
        // Whole pixels keep small text crisp.
        pen = std::round(pen);
        float y = std::round(baseline);
        uint32_t previous = 0;
        const Glyph* previousGlyph = nullptr;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = NextCodepoint(line, i);
            const Glyph& g = impl_->GetGlyph(fi, cp);
            if (previousGlyph) pen += impl_->Kern(fi, previous, *previousGlyph, cp, g) * k;
            if (g.hasBitmap)
                out.push_back(
                    {pen + g.x0 * k, y + g.y0 * k, pen + g.x1 * k, y + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
            pen += g.advance * k;
            previous = cp;
            previousGlyph = &g;
        }
        // The unrounded baseline is stepped, so rounding each line to whole pixels does not add up
        // over many lines.
        baseline -= lineHeight;
        lineStart = lineEnd + 1;
    }
}

// Hands over the changed rows as [first, last) and resets the range, so each change is reported
// once. With nothing changed both start out as kHeight and are returned as 0.
void FontAtlas::TakeDirtyRows(int& first, int& last) {
    first = impl_->dirtyFirst;
    last = std::max(impl_->dirtyLast, first);
    impl_->dirtyFirst = kHeight;
    impl_->dirtyLast = 0;
    if (first >= last) first = last = 0;
}

} // namespace platform

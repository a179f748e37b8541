/*
 * Checks how FontAtlas loads its two fonts, lays text out as glyph quads and reports changed atlas
 * rows. The fixture loads the fonts afresh for each of its tests, and Lay returns the quads for a
 * string, whose joint extent Bounds measures. Positions have y growing upwards.
 */
#include "platform/backend/gl/FontAtlas.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests need these files installed; without them the fixture's SetUp fails and the test bodies
// do not run.
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Starts inside out, so the first quad sets all four edges. With no quads it stays that way, x0
// above x1.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Box Bounds(const std::vector<GlyphQuad>& q) {
    Box b;
    for (const GlyphQuad& g : q) {
        b.x0 = std::min(b.x0, g.x0), b.y0 = std::min(b.y0, g.y0);
        b.x1 = std::max(b.x1, g.x1), b.y1 = std::max(b.y1, g.y1);
    }
    return b;
}

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(kRegular, kBold, &error)) << error;
    }
    // Lays out in the regular weight, into a fresh vector so that calls do not mix their quads.
    std::vector<GlyphQuad> Lay(const std::string& s, ScreenRect r, float size, TextAlign a) {
        std::vector<GlyphQuad> out;
        font.Layout(s, r, size, a, false, out);
        return out;
    }
    FontAtlas font;
};

} // namespace

TEST(FontAtlas, MissingFileIsNamedWithThePackage) {
    FontAtlas f;
    std::string error;
    // Either font can be the faulty one: here it is the regular file, below the bold one.
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf", kBold, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    // A file that is there but is no font.
    EXPECT_FALSE(f.Load(kRegular, "/proc/self/status", &error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

TEST_F(FontAtlasTest, AlignsLinesInTheirRect) {
    ScreenRect r{100, 200, 400, 60};
    // Glyph boxes carry a margin for the outline, so edges are compared loosely.
    float margin = 10;
    Box left = Bounds(Lay("Wave 12", r, 32, TextAlign::Left));
    Box right = Bounds(Lay("Wave 12", r, 32, TextAlign::Right));
    Box centre = Bounds(Lay("Wave 12", r, 32, TextAlign::Center));
    EXPECT_NEAR(left.x0, r.x, margin);
    EXPECT_NEAR(right.x1, r.x + r.width, margin);
    // The margins on both sides cancel out in the middle, so the tolerance is tighter than for the
    // edges.
    EXPECT_NEAR((centre.x0 + centre.x1) / 2, r.x + r.width / 2, 2);
    // Both boxes hold the same glyphs with the same margin, so their distance is exactly the free
    // space, 400 minus the text's width.
    EXPECT_NEAR(right.x0 - left.x0, r.width - font.MeasureWidth("Wave 12", 32, false), 1.5f);
    // Vertically centred: the ink box straddles the middle of the rect.
    EXPECT_LT(centre.y0, r.y + r.height / 2);
    EXPECT_GT(centre.y1, r.y + r.height / 2);
}

TEST_F(FontAtlasTest, SizesScaleAndLinesStack) {
    float small = font.MeasureWidth("FREE", 24, false), big = font.MeasureWidth("FREE", 48, false);
    EXPECT_NEAR(big, 2 * small, 0.5f);
    EXPECT_GT(font.MeasureWidth("FREE", 48, true), big) << "bold is wider";
    // The width of several lines is that of the widest one.
    EXPECT_EQ(font.MeasureWidth("ab\nabcd", 30, false), font.MeasureWidth("abcd", 30, false));
    std::vector<GlyphQuad> two = Lay("A\nA", {0, 0, 200, 200}, 40, TextAlign::Center);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].x0, two[1].x0, 0.5f);
    EXPECT_GT(two[0].y0 - two[1].y0, 40) << "the second line goes below the first";
    EXPECT_TRUE(Lay("", {0, 0, 100, 100}, 40, TextAlign::Center).empty());
    EXPECT_EQ(Lay("   ", {0, 0, 100, 100}, 40, TextAlign::Center).size(), 0u) << "spaces leave no quads";
}

TEST_F(FontAtlasTest, BrokenUtf8AndMissingCharactersStillDraw) {
    // A lone continuation byte and a cut-off sequence each show one replacement mark.
    std::vector<GlyphQuad> q = Lay("a\x80"
                                   "b\xe2\x82",
                                   {0, 0, 300, 60}, 30, TextAlign::Left);
    // The quads are a, a mark, b and a mark. The literal is split after \x80 because b is a hex
    // digit and would otherwise be read as part of the escape.
    EXPECT_EQ(q.size(), 4u);
    int first = 0, last = 0;
    // Empties the record of rows changed by loading and by the text above, so the next call
    // reports only the new character.
    font.TakeDirtyRows(first, last);
    // Characters beyond ASCII are added on first use and mark the atlas rows they land in.
    EXPECT_EQ(Lay("\xc3\xa9", {0, 0, 100, 60}, 30, TextAlign::Left).size(), 1u);
    font.TakeDirtyRows(first, last);
    EXPECT_LT(first, last);
    font.TakeDirtyRows(first, last);
    // Equal bounds mean that no rows changed.
    EXPECT_EQ(first, last) << "taken once";
}

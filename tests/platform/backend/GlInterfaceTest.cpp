/*
 * Draws interface items over a small 3D scene and judges the picture by its pixels. DrawUi renders
 * a list of UiDraw items to a Screenshot; the tests then read single points with UiPixel or count
 * the pixels in a rectangle that satisfy a predicate. Coordinates start at the bottom left with y
 * growing upwards, one unit per pixel. The counts rely on the scene behind the items being dark
 * enough to fail the predicates.
 */
#include "GlTestSupport.h"
#include <cmath>

using namespace platform;
using namespace gltest;

namespace {

// Takes the strongest channel instead of the brightness, so a strongly coloured pixel counts as
// well as a white one.
bool Covered(Color c) {
    return std::max({c.r, c.g, c.b}) > 0.25f;
}
// A stricter test for white text: the faint pixels at the edges of glyphs do not count.
bool Bright(Color c) {
    return Luma(c) > 0.6f;
}

// Items are drawn in list order, later ones on top.
Screenshot DrawUi(const std::vector<UiDraw>& items) {
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    list.ui = items;
    return GlTarget::Get().Draw(list);
}

// The share of the rectangle's pixels that are covered, from 0 to 1. Dividing by the area works
// because one unit is one pixel.
float Coverage(const Screenshot& s, ScreenRect r) {
    return static_cast<float>(CountIn(s, r, Covered)) / (r.width * r.height);
}

} // namespace

TEST(GlInterface, EachSpriteLookHasItsOwnShape) {
    TF_REQUIRE_DISPLAY();
    // Share of a 100 x 100 square each look covers, from its geometry (e.g. circle pi/4, rhombus 1/2), and
    // whether the centre is filled.
    struct Case {
        const char* look;
        float minCover, maxCover;
        bool centreFilled;
    } cases[] = {
        {"rect", 0.97f, 1.0f, true},     {"rounded", 0.94f, 0.99f, true}, {"circle", 0.75f, 0.82f, true},
        {"ring", 0.45f, 0.56f, false},   {"coin", 0.75f, 0.82f, true},    {"gem", 0.64f, 0.76f, true},
        {"diamond", 0.46f, 0.54f, true}, {"cube", 0.60f, 0.70f, true},    {"heart", 0.45f, 0.70f, true},
        {"star", 0.27f, 0.40f, true},    {"arrow", 0.34f, 0.50f, true},   {"lock", 0.48f, 0.70f, true},
    };
    std::vector<UiDraw> items;
    std::vector<ScreenRect> cells;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Four cells to a row, 130 apart, which leaves gaps of 30, with rows going down from y =
        // 700. Item 6 lands at x = 280, y = 570.
        ScreenRect r{20 + static_cast<float>(i % 4) * 130, 700 - static_cast<float>(i / 4) * 130, 100, 100};
        cells.push_back(r);
        items.push_back(Rect(r, Color::white(), cases[i].look));
    }
    Screenshot shot = DrawUi(items);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        float cover = Coverage(shot, cells[i]);
        EXPECT_GE(cover, c.minCover) << c.look;
        EXPECT_LE(cover, c.maxCover) << c.look;
        Color centre = UiPixel(shot, cells[i].x + 50, cells[i].y + 50);
        // Tells a ring from a disc, which the covered share alone would not do for every shape.
        EXPECT_EQ(Covered(centre), c.centreFilled) << c.look;
    }
    // Looks with colours of their own: a gold coin, a green gem, a cube lit from above.
    Color coin = UiPixel(shot, cells[4].x + 50, cells[4].y + 40);
    // The cells are picked by their position in the table above: 4 is the coin, 5 the gem and 7
    // the cube. Reordering the table means changing these numbers.
    EXPECT_GT(coin.r, coin.b + 0.3f);
    EXPECT_GT(coin.g, coin.b);
    Color gem = UiPixel(shot, cells[5].x + 50, cells[5].y + 50);
    EXPECT_GT(gem.g, gem.r + 0.2f);
    EXPECT_GT(gem.g, gem.b + 0.2f);
    // One point on the cube's top face and, below, one on its right face, which must be clearly
    // darker.
    float cubeTop = Luma(UiPixel(shot, cells[7].x + 50, cells[7].y + 75));
    float cubeRight = Luma(UiPixel(shot, cells[7].x + 70, cells[7].y + 35));
    EXPECT_GT(cubeTop, cubeRight + 0.2f);
}

TEST(GlInterface, UnknownLookDrawsAsARectangle) {
    TF_REQUIRE_DISPLAY();
    ScreenRect r{100, 100, 80, 80};
    Screenshot shot = DrawUi({Rect(r, Color::white(), "no-such-look")});
    // The same lower bound as for "rect" in the table of looks.
    EXPECT_GE(Coverage(shot, r), 0.97f);
}

TEST(GlInterface, FillModesShowThePartGiven) {
    TF_REQUIRE_DISPLAY();
    auto filled = [](ScreenRect r, UiFill fill, float amount, const char* look = "rect") {
        UiDraw d = Rect(r, Color::white(), look);
        d.rect.fill = fill;
        d.rect.fillAmount = amount;
        return d;
    };
    // At 0.5 the horizontal bar ends at x = 270, between the points tested at 200 and 340. At 0.3
    // the vertical one ends at y = 580, between 560 and 630.
    ScreenRect h{170, 400, 200, 100}, v{170, 550, 200, 100}, radial{220, 200, 100, 100};
    ScreenRect none{20, 20, 60, 60}, full{100, 20, 60, 60}, over{180, 20, 60, 60};
    Screenshot shot =
        DrawUi({filled(h, UiFill::Horizontal, 0.5f), filled(v, UiFill::Vertical, 0.3f),
                filled(radial, UiFill::Radial360, 0.125f, "circle"), filled(none, UiFill::Horizontal, 0.0f),
                filled(full, UiFill::Radial360, 1.0f), filled(over, UiFill::Vertical, 1.5f)});
    // Horizontal grows from the left.
    EXPECT_TRUE(Covered(UiPixel(shot, 200, 450)));
    EXPECT_FALSE(Covered(UiPixel(shot, 340, 450)));
    EXPECT_NEAR(Coverage(shot, h), 0.5f, 0.02f);
    // Vertical grows from the bottom.
    EXPECT_TRUE(Covered(UiPixel(shot, 270, 560)));
    EXPECT_FALSE(Covered(UiPixel(shot, 270, 630)));
    EXPECT_NEAR(Coverage(shot, v), 0.3f, 0.02f);
    // Radial goes clockwise from the top: an eighth is the slice from twelve to half past one.
    EXPECT_TRUE(Covered(UiPixel(shot, 280, 275)));
    // The circle's centre is (270, 250) and the slice spans 45 degrees. The point before this one
    // lies about 22 degrees clockwise from the top, inside; this one about 68 degrees, beyond the
    // slice. The next lies left of the top and would be filled if the direction were reversed.
    EXPECT_FALSE(Covered(UiPixel(shot, 295, 260)));
    EXPECT_FALSE(Covered(UiPixel(shot, 260, 275)));
    // An amount of 0 must leave no pixel at all, not even a thin line at the edge.
    EXPECT_EQ(CountIn(shot, none, Covered), 0);
    EXPECT_GE(Coverage(shot, full), 0.97f);
    EXPECT_GE(Coverage(shot, over), 0.97f) << "amounts above 1 fill it all";
}

TEST(GlInterface, RotationTurnsCounterClockwise) {
    TF_REQUIRE_DISPLAY();
    UiDraw bar = Rect({170, 590, 200, 20}, Color::white());
    // The bar turns about its centre (270, 600), so it then spans x 260 to 280 and y 500 to 700.
    // The first point tested is covered only after the turn, the second only without it.
    bar.rect.rotationDeg = 90;
    UiDraw arrow = Rect({400, 300, 60, 60}, Color::white(), "arrow");
    arrow.rect.rotationDeg = 90; // pointing up, turned to point left
    Screenshot shot = DrawUi({bar, arrow});
    EXPECT_TRUE(Covered(UiPixel(shot, 270, 680)));
    EXPECT_FALSE(Covered(UiPixel(shot, 350, 600)));
    // The arrow's wide head is now on the left, its narrow shaft on the right.
    EXPECT_TRUE(Covered(UiPixel(shot, 418, 344)));
    // The arrow's centre is (430, 330). This point is 14 above the axis, beside the shaft, while
    // the next is on the axis, within it.
    EXPECT_FALSE(Covered(UiPixel(shot, 450, 344)));
    EXPECT_TRUE(Covered(UiPixel(shot, 450, 330)));
}

TEST(GlInterface, TextAlignsInItsRect) {
    TF_REQUIRE_DISPLAY();
    ScreenRect box{20, 400, 500, 80};
    // Returns the mean position of the bright pixels in the whole picture, so nothing but the text
    // may be bright.
    auto inkCentre = [&](TextAlign align) {
        Screenshot shot = DrawUi({Text("123", box, 48, Color::white(), align)});
        float sumX = 0, sumY = 0;
        int n = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (Bright(UiPixel(shot, static_cast<float>(x), static_cast<float>(y)))) {
                    sumX += static_cast<float>(x), sumY += static_cast<float>(y);
                    ++n;
                }
        // EXPECT because ASSERT cannot be used in a function that returns a value. The test
        // therefore goes on when nothing was drawn, and the max below prevents a division by zero.
        EXPECT_GT(n, 100);
        return Vector2{sumX / static_cast<float>(std::max(n, 1)), sumY / static_cast<float>(std::max(n, 1))};
    };
    Vector2 left = inkCentre(TextAlign::Left), centre = inkCentre(TextAlign::Center),
            right = inkCentre(TextAlign::Right);
    // The limits are x = 80 for left and 460 for right, with the centred text near 270.
    EXPECT_LT(left.x, box.x + 60);
    EXPECT_NEAR(centre.x, box.x + box.width / 2, 6);
    EXPECT_GT(right.x, box.x + box.width - 60);
    // Digits sit on the middle of the box.
    EXPECT_NEAR(centre.y, box.y + box.height / 2, 8);
}

TEST(GlInterface, BoldOutlineAndCharactersBeyondAscii) {
    TF_REQUIRE_DISPLAY();
    ScreenRect box{20, 400, 500, 100};
    // Paints the background over the box first, then the text, and counts the pixels in the box
    // that satisfy the predicate.
    auto ink = [&](UiDraw text, Color background, bool (*pred)(Color)) {
        Screenshot shot = DrawUi({Rect(box, background), text});
        return CountIn(shot, box, pred);
    };
    Color black = Color::black();
    UiDraw regular = Text("Gate +4", box, 56, Color::white());
    UiDraw bold = regular;
    bold.text.bold = true;
    // Bold must have over a quarter more ink. The product is formed before the integer division,
    // so 1000 pixels ask for more than 1250.
    EXPECT_GT(ink(bold, black, Bright), ink(regular, black, Bright) * 5 / 4);

    // An outline darkens a ring around the glyphs on a light background.
    Color grey{0.6f, 0.6f, 0.6f};
    auto dark = [](Color c) { return Luma(c) < 0.2f; };
    UiDraw outlined = regular;
    outlined.text.outline = Color::black();
    // White text on mid grey has no dark pixels of its own, so those counted in the next check
    // come from the outline.
    EXPECT_EQ(ink(regular, grey, dark), 0);
    EXPECT_GT(ink(outlined, grey, dark), 500);

    // Accented letters and the euro sign are in the font; a character it lacks shows as '?'.
    EXPECT_GT(ink(Text("\xc3\xa9\xc3\xbc\xe2\x82\xac", box, 56, Color::white()), black, Bright), 200);
    // The bytes encode U+E000, a private use character. Equal counts compare the amount of ink,
    // not the shape.
    EXPECT_EQ(ink(Text("\xee\x80\x80", box, 56, Color::white()), black, Bright),
              ink(Text("?", box, 56, Color::white()), black, Bright));
}

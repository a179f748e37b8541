/*
 * Draws small scenes with the GL renderer into a shared window, reads the pixels back and checks
 * colours at chosen places. ToPixel finds the pixel of a world point through the list's camera,
 * while UiPixel and CountIn take interface rectangles and positions, whose y runs upwards from the
 * bottom. Colours in the lit world are compared channel against channel or by brightness, as light
 * changes them, and flat interface colours can be compared almost exactly. Tests that draw start
 * with TF_REQUIRE_DISPLAY, and those that check counts read the renderer's stats after the draw.
 */
#include "GlTestSupport.h"
#include "platform/backend/gl/FontLookup.h"
#include "support/TempFolder.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

using namespace platform;
using namespace gltest;

namespace {

const Color kBlue = Color::FromHex(0x2f6df0);
const Color kRedOrange = Color::FromHex(0xf0542a);
const Color kGrass = Color::FromHex(0x6fb04a);
const Color kPanel = Color(0.85f, 0.2f, 0.8f);
// Interface y grows upwards: the panel spans 888 to 948, which leaves 12 units above it on a
// screen 960 high.
const ScreenRect kPanelRect{12, 960 - 72, 120, 60};
const ScreenRect kTextRect{20, 20, 360, 70};

// The battle in miniature: a blue box on the left, a red-orange sphere on the right, grass, a panel in the
// top left corner and a line of text on a dark strip at the bottom.
DrawList SmallBattle(const std::string& caption) {
    DrawList list = SceneLookingAt({0, 5, -8}, {0, 0.5f, 0});
    list.camera.clearColor = Color::FromHex(0x8cc4ec);
    MeshDraw ground = Mesh(PrimitiveKind::Plane, {0, 0, 0}, {2, 1, 2}, kGrass);
    // The ground only receives shadows here.
    ground.castsShadow = false;
    list.meshes.push_back(ground);
    list.meshes.push_back(Mesh(PrimitiveKind::Box, {-1.6f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, kBlue));
    list.meshes.push_back(Mesh(PrimitiveKind::Sphere, {1.6f, 0.7f, 0}, {1.4f, 1.4f, 1.4f}, kRedOrange));
    list.ui.push_back(Rect(kPanelRect, kPanel, "rounded", 14));
    // The strip must come before the caption, because interface items are drawn in list order and
    // it would otherwise cover the text.
    list.ui.push_back(Rect(kTextRect, Color(0.04f, 0.05f, 0.09f, 1)));
    list.ui.push_back(Text(caption, kTextRect, 40, Color::white()));
    return list;
}

// White text passes and the dark strip stays far below, so in kTextRect this counts the pixels
// well covered by a glyph.
bool IsBright(Color c) {
    return Luma(c) > 0.6f;
}

} // namespace

TEST(GlRenderer, DrawsTheSidesInTheirColoursOnGrass) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SmallBattle("Trenchfront 123");
    Screenshot shot = GlTarget::Get().Draw(list);
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The point lies inside the box, not on its surface. The line of sight from {0, 5, -8} enters
    // the front face at a height of about 1.06, below the top edge at 1.2, so the sampled pixel
    // shows that face.
    Color box = MeanAround(shot, ToPixel(list, {-1.6f, 0.9f, -0.3f}), 3);
    EXPECT_GT(box.b, box.r + 0.2f) << "the box on the left should read blue";
    EXPECT_GT(box.b, box.g);
    Color sphere = MeanAround(shot, ToPixel(list, {1.6f, 0.9f, -0.5f}), 3);
    EXPECT_GT(sphere.r, sphere.g + 0.2f) << "the sphere on the right should read red-orange";
    EXPECT_GT(sphere.g, sphere.b) << "red-orange, not magenta";
    Color grass = MeanAround(shot, ToPixel(list, {0, 0, -3}), 3);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The two sides also differ in brightness, for colour-blind players.
    EXPECT_GT(std::fabs(Luma(box) - Luma(sphere)), 0.05f);

    Color panel = UiPixel(shot, kPanelRect.x + 60, kPanelRect.y + 30);
    // Interface colours are not lit, so the panel must match its own colour within a small
    // tolerance.
    EXPECT_NEAR(panel.r, kPanel.r, 0.02f);
    EXPECT_NEAR(panel.g, kPanel.g, 0.02f);
    EXPECT_NEAR(panel.b, kPanel.b, 0.02f);
    // Its rounded corner shows the sky behind it.
    Color corner = UiPixel(shot, kPanelRect.x + 1, kPanelRect.y + kPanelRect.height - 2);
    EXPECT_GT(corner.b, corner.g) << "rounded corner should be cut away";

    int bright = CountIn(shot, kTextRect, IsBright);
    // The strip covers 360 * 70 = 25200 units, so the text may brighten at most 8400 pixels. More
    // would mean filled blocks instead of letters.
    int area = static_cast<int>(kTextRect.width * kTextRect.height);
    EXPECT_GT(bright, 800) << "text should leave white ink on the dark strip";
    EXPECT_LT(bright, area / 3) << "the strip behind the text should stay dark";
}

TEST(GlRenderer, EmptyTextDrawsNothing) {
    TF_REQUIRE_DISPLAY();
    Screenshot shot = GlTarget::Get().Draw(SmallBattle(""));
    // The strip is opaque and dark, so without glyphs nothing bright is left in the rectangle.
    EXPECT_EQ(CountIn(shot, kTextRect, IsBright), 0);
}

TEST(GlRenderer, SidesFacingTheCameraAreTheOnesDrawn) {
    TF_REQUIRE_DISPLAY();
    // Seen from above, the sunlit top face must show, not the dark bottom one (culling and winding); a
    // mirrored matrix flips the winding and must look the same.
    for (float mirror : {1.0f, -1.0f}) {
        DrawList list = SceneLookingAt({0, 6, -2}, {0, 0.5f, 0});
        // A negative x scale reverses the order in which the corners of each triangle appear on
        // screen. Unless the renderer allows for that, culling removes the outer faces and shows
        // the inner ones. The box is symmetric, so both passes must look alike.
        list.meshes.push_back(Mesh(PrimitiveKind::Box, {0, 0.5f, 0}, {2 * mirror, 1, 2}, Color::white()));
        Screenshot shot = GlTarget::Get().Draw(list);
        Color top = MeanAround(shot, ToPixel(list, {0, 1, 0}), 3);
        EXPECT_GT(Luma(top), 0.8f) << "mirror " << mirror;
    }
}

TEST(GlRenderer, TransparentMeshesBlendBackToFront) {
    TF_REQUIRE_DISPLAY();
    // A red pane in front of a blue one: whatever the list order, red must end up on top.
    auto pane = [](float z, Color c) {
        MeshDraw q = Mesh(PrimitiveKind::Quad, {0, 1, z}, {2, 2, 1}, c);
        q.renderQueue = 3000;
        // Without lighting the result depends on the blend alone and can be worked out by hand.
        q.lit = false;
        return q;
    };
    Color results[2];
    for (int order = 0; order < 2; ++order) {
        DrawList list = SceneLookingAt({0, 1, -5}, {0, 1, 0});
        // The camera stands at z = -5, so the pane at z = 0 is the nearer one.
        MeshDraw nearPane = pane(0, Color(1, 0, 0, 0.7f)), farPane = pane(1, Color(0, 0, 1, 0.7f));
        list.meshes.push_back(order == 0 ? nearPane : farPane);
        list.meshes.push_back(order == 0 ? farPane : nearPane);
        Screenshot shot = GlTarget::Get().Draw(list);
        results[order] = MeanAround(shot, ToPixel(list, {0, 1, 0}));
    }
    for (const Color& c : results) {
        // Blue over black gives 0.7. Red at alpha 0.7 then leaves 0.3 of it, so about 0.7 red and
        // 0.21 blue are expected. Blended the other way round, the two numbers would change places
        // and the checks would fail.
        EXPECT_GT(c.r, 0.6f);
        EXPECT_GT(c.b, 0.1f) << "the far pane shows through";
        EXPECT_GT(c.r, c.b);
    }
    // Equal results for both list orders show that the renderer sorts by depth itself.
    EXPECT_NEAR(results[0].r, results[1].r, 0.02f);
    EXPECT_NEAR(results[0].b, results[1].b, 0.02f);
}

TEST(GlRenderer, HundredsOfMeshesTakeAFewDrawCalls) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SceneLookingAt({0, 20, -20}, {0, 0, 0});
    for (int i = 0; i < 300; ++i) {
        // A grid of 20 columns and 15 rows: x runs from -5 to 4.5 and z from -3.5 to 3.5. The
        // integer division i / 20 gives the row.
        Vector3 p{static_cast<float>(i % 20) * 0.5f - 5, 0.3f, static_cast<float>(i / 20) * 0.5f - 3.5f};
        list.meshes.push_back(Mesh(PrimitiveKind::Box, p, {0.3f, 0.3f, 0.3f}, kBlue));
        list.meshes.push_back(
            Mesh(PrimitiveKind::Capsule, p + Vector3{0, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, kRedOrange));
    }
    // Behind the camera: never drawn.
    list.meshes.push_back(Mesh(PrimitiveKind::Sphere, {0, 20, -40}, Vector3::one(), kBlue));
    GlTarget::Get().Draw(list);
    const RenderStats& stats = GlTarget::Get().renderer->stats();
    // 300 boxes and 300 capsules; the sphere behind the camera counts as culled and not as an
    // instance.
    EXPECT_EQ(stats.meshInstances, 600);
    EXPECT_EQ(stats.culledMeshes, 1);
    // Boxes in one call, capsules in one per detail level, contact shadows in one.
    EXPECT_LE(stats.drawCalls, 6);
}

TEST(GlRenderer, ContactShadowDarkensTheGroundBesideAShape) {
    TF_REQUIRE_DISPLAY();
    // The sun comes from -x at 45 degrees, so a pole's shadow falls on the ground at +x beside it.
    auto groundNear = [](bool casts, float height) {
        DrawList list = SceneLookingAt({0, 6, -6}, {0, 0, 0});
        list.sunDirection = Vector3{1, -1, 0}.Normalized();
        MeshDraw ground = Mesh(PrimitiveKind::Plane, {0, 0, 0}, Vector3::one(), kGrass);
        ground.castsShadow = false;
        list.meshes.push_back(ground);
        // The height lifts the whole pole: 0 puts its centre at y = 1, 3 puts it at y = 4.
        MeshDraw pole = Mesh(PrimitiveKind::Cylinder, {0, height + 1, 0}, {0.2f, 1, 0.2f}, kBlue);
        pole.castsShadow = casts;
        list.meshes.push_back(pole);
        Screenshot shot = GlTarget::Get().Draw(list);
        return Luma(MeanAround(shot, ToPixel(list, {0.5f, 0, 0}), 1));
    };
    // The pole is drawn in the unshadowed scene as well, so the first two values differ by its
    // shadow alone and not by the pole getting into the sample.
    float lit = groundNear(false, 0), shaded = groundNear(true, 0), floating = groundNear(true, 3);
    EXPECT_LT(shaded, lit - 0.1f);
    EXPECT_NEAR(floating, lit, 0.01f) << "far above the ground: no contact shadow";
}

TEST(GlRenderer, LinesBillboardsAndDebugLines) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    list.meshes.push_back(Mesh(PrimitiveKind::Box, {0, 1, 0}, {2, 2, 0.2f}, Color::white()));
    LineDraw behind; // hidden by the box
    // The camera is at z = -6 and the box is 0.2 thick around z = 0, so z = 1 is behind it and z =
    // -1 in front. The four lines run at heights of 0.5, 1.0, 1.3 and 1.5, far enough apart for
    // each to be sampled alone.
    behind.points = {{-3, 1.5f, 1}, {3, 1.5f, 1}};
    behind.color = Color::green();
    behind.width = 0.1f;
    list.lines.push_back(behind);
    LineDraw inFront = behind;
    inFront.points = {{-3, 0.5f, -1}, {3, 0.5f, -1}};
    list.lines.push_back(inFront);
    LineDraw debug = behind; // behind the box too, but drawn on top of everything
    debug.points = {{-3, 1.0f, 1}, {3, 1.0f, 1}};
    debug.color = Color::red();
    list.debugLines.push_back(debug);
    LineDraw guide = behind; // a world line behind the box that is drawn over the scene
    guide.points = {{-3, 1.3f, 1}, {3, 1.3f, 1}};
    guide.color = Color::blue();
    guide.onTop = true;
    list.lines.push_back(guide);
    BillboardDraw spark;
    // The sprite reaches down to y = 2.1 and the box ends at 2, so it stands against the dark
    // background. Over the white box its faded corner could not be told from a solid one.
    spark.position = {0.6f, 2.4f, -1};
    spark.size = 0.6f;
    spark.color = Color(1, 0.8f, 0.2f, 1);
    list.billboards.push_back(spark);
    Screenshot shot = GlTarget::Get().Draw(list);

    // A radius of 0 keeps the sample on the thin line instead of mixing in the box beside it.
    Color hidden = MeanAround(shot, ToPixel(list, {0, 1.5f, 1}), 0);
    EXPECT_GT(hidden.r, 0.5f) << "the box hides the line behind it";
    Color shown = MeanAround(shot, ToPixel(list, {0, 0.5f, -1}), 0);
    EXPECT_GT(shown.g, 0.6f);
    // The box is white and has a high green value too; only the low red proves that the line is
    // there.
    EXPECT_LT(shown.r, 0.3f);
    Color onTop = MeanAround(shot, ToPixel(list, {0, 1.0f, 1}), 0);
    EXPECT_GT(onTop.r, 0.8f);
    EXPECT_LT(onTop.g, 0.3f);
    Color over = MeanAround(shot, ToPixel(list, {0, 1.3f, 1}), 0);
    EXPECT_GT(over.b, 0.8f) << "a line drawn over the scene shows in front of the box";
    EXPECT_LT(over.r, 0.3f);
    // A soft round sprite: solid at the centre, faded towards the corners of its square.
    Color centre = MeanAround(shot, ToPixel(list, spark.position), 0);
    // 0.28 is just inside the square, whose half side is 0.3, but the diagonal distance is about
    // 0.4, outside the circle that fits in it.
    Color corner = MeanAround(shot, ToPixel(list, spark.position + Vector3{0.28f, 0.28f, 0}), 0);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(Luma(corner), 0.15f);
    EXPECT_EQ(GlTarget::Get().renderer->stats().billboards, 1);
}

TEST(GlRenderer, DashedLinesLeaveGapsThatMoveWithTheOffset) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    LineDraw line;
    line.points = {{-1.5f, 1, 0}, {1.5f, 1, 0}};
    line.color = Color::green();
    line.width = 0.3f;
    line.dashed = true;
    line.textureScale = {6, 1}; // six periods of a dash and a gap, each half a unit long
    // Samples in the middle of each period, where u * 6 = k + 0.5.
    auto pattern = [&](float offset) {
        line.textureOffset = {offset, 0};
        // Replaces the list instead of adding to it, so each call draws one line and no earlier
        // pattern shows through its gaps.
        list.lines = {line};
        Screenshot shot = GlTarget::Get().Draw(list);
        std::vector<bool> drawn;
        for (int k = 0; k < 6; ++k) {
            // The line starts at -1.5 and a period is 0.5 long, so the middle of period k is at
            // -1.5 + 0.5 * (k + 0.5), which is -1.25 + 0.5k.
            Color c = MeanAround(shot, ToPixel(list, {-1.25f + 0.5f * static_cast<float>(k), 1, 0}), 0);
            drawn.push_back(c.g > 0.6f && c.r < 0.4f);
        }
        return drawn;
    };
    // Sampled at fract 0.5 + offset: an offset of -0.25 puts every sample in a dash, +0.25 in a gap.
    EXPECT_EQ(pattern(-0.25f), std::vector<bool>(6, true));
    // The dash fills the first half of a period: 0.25 falls in it and 0.75 in the gap. An offset
    // of 0 would sample right on the border at 0.5, where rounding decides, so it is not tested.
    EXPECT_EQ(pattern(0.25f), std::vector<bool>(6, false));
    line.dashed = false;
    EXPECT_EQ(pattern(0.25f), std::vector<bool>(6, true)) << "a solid line ignores the offset";
}

TEST(GlRenderer, OverlayDrawsOverTheInterface) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    list.ui.push_back(Rect({100, 100, 100, 100}, Color::red()));
    list.overlay.push_back(Rect({150, 150, 100, 100}, Color::green()));
    // Added after the overlay item, yet it belongs to the interface list. At 130 it overlaps only
    // the red square, so its sample tests the order within that list, while 175 tests overlay
    // against interface.
    list.ui.push_back(Rect({120, 120, 20, 20}, Color::blue()));
    Screenshot shot = GlTarget::Get().Draw(list);
    Color overlap = UiPixel(shot, 175, 175);
    EXPECT_GT(overlap.g, 0.9f);
    EXPECT_LT(overlap.r, 0.1f);
    Color later = UiPixel(shot, 130, 130);
    EXPECT_GT(later.b, 0.9f) << "interface items draw in list order";
}

TEST(GlRenderer, InterfaceScalesToALargerFramebuffer) {
    TF_REQUIRE_DISPLAY();
    GlTarget& t = GlTarget::Get();
    // The list stays laid out for 540x960 while the window and Render get twice that, so each
    // interface unit covers two pixels each way.
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    list.ui.push_back(Rect({0, 0, 270, 480}, Color::red()));
    list.ui.push_back(Text("Wide", {270, 480, 270, 480}, 80, Color::white()));
    t.window->SetSize(1080, 1920);
    t.renderer->Render(list, 1080, 1920);
    Screenshot shot = t.window->ReadPixels();
    ASSERT_EQ(shot.width, 1080);
    // The 270x480 rectangle ends at pixel 540 across and 960 up. The two samples lie 10 pixels
    // inside and 10 outside that corner.
    EXPECT_GT(UiPixel(shot, 530, 950).r, 0.9f)
        << "the quarter rectangle covers a quarter of the larger target";
    EXPECT_LT(UiPixel(shot, 550, 970).r, 0.1f);
    // The text box {270, 480, 270, 480} doubled; positions are in pixels of the larger framebuffer
    // here.
    int ink = CountIn(shot, {540, 960, 540, 960}, IsBright);
    EXPECT_GT(ink, 2000) << "text grows with the interface";
}

TEST(GlRenderer, ScreenshotIsTopRowFirstAndSavesAsPng) {
    TF_REQUIRE_DISPLAY();
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    // The bar fills y from 950 to 960, the top of the interface. PixelAt counts rows from the top,
    // so row 0 must be red and row 959 must not; a picture left in GL's bottom-up order would fail
    // both checks.
    list.ui.push_back(Rect({0, 950, 540, 10}, Color::red()));
    Screenshot shot = GlTarget::Get().Draw(list);
    EXPECT_GT(shot.PixelAt(5, 0).r, 0.9f);
    EXPECT_LT(shot.PixelAt(5, 959).r, 0.1f);
    EXPECT_EQ(shot.PixelAt(5, 959).a, 1.0f) << "screenshots are opaque";

    TempFolder folder;
    std::string path = (folder.path / "shot.png").string();
    std::string error;
    ASSERT_TRUE(shot.SavePng(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed start of a PNG: 8 bytes of signature, 4 of chunk length and 4 of chunk type, then
    // the width at 16 and the height at 20. Up to 24 bytes are read below.
    ASSERT_GT(bytes.size(), 24u);
    // Byte 0 of the signature is not a letter, so the comparison starts at 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG stores numbers with the high byte first. The cast to uint8_t has to come before the
    // widening: 960 is 0x03C0, and where char is signed, 0xC0 would widen to 0xFFFFFFC0 and spoil
    // the upper bytes.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 540u);
    EXPECT_EQ(be32(20), 960u);
    std::remove(path.c_str());

    // The parent folder does not exist, so saving must fail and put the full path in the error.
    std::string bad = (folder.path / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(shot.SavePng(bad, &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    // A screenshot without pixels is refused even though the path itself could be written.
    EXPECT_FALSE(Screenshot{}.SavePng(path, &error));
}

TEST(GlRenderer, MissingFontIsReportedByName) {
    TF_REQUIRE_DISPLAY();
    GlTarget::Get(); // a current context
    GlRendererOptions o;
    // Only the bold font is replaced, so the failure can be traced to this one path.
    o.boldFontPath = "/nonexistent/DejaVuSans-Bold.ttf";
    std::string error;
    // Create reports failure by returning null and filling the error text.
    EXPECT_EQ(GlRenderer::Create(o, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/DejaVuSans-Bold.ttf"), std::string::npos) << error;
    // The message must also name the package that provides the font.
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

TEST(GlRenderer, TheGameFontIsFoundThroughTheFontConfiguration) {
    // No window is needed, since the lookup runs without a renderer. Both DejaVuSans.ttf and
    // DejaVuSans-Bold.ttf contain the text searched for, so one check serves both styles.
    for (const char* style : {"Book", "Bold"}) {
        std::string file = FindFontFile("DejaVu Sans", style);
        EXPECT_NE(file.find("DejaVuSans"), std::string::npos) << style << ": " << file;
    }
}

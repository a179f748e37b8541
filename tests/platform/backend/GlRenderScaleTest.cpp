// The world drawn below full size and stretched, under an interface drawn sharp at full size.
#include "GlTestSupport.h"

using namespace gltest;

namespace {

// A red box on black with a white interface square whose left edge falls inside the box.
DrawList BoxUnderSquare() {
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0});
    list.sunDirection = Vector3{0, -1, 1};
    list.meshes.push_back(Mesh(PrimitiveKind::Box, {0, 1, 0}, {2, 2, 2}, Color::red()));
    // At half scale the pixel columns 270 and 271 come from the same world column, 135. An edge at
    // 271 therefore stays sharp only if the interface is not drawn at the reduced size.
    list.ui.push_back(Rect({271, 400, 100, 100}, Color::white()));
    return list;
}

// Creating the renderer needs a current GL context, hence MakeCurrent first. Each call gives a
// renderer of its own, so the scale under test does not touch the one shared through GlTarget.
std::unique_ptr<GlRenderer> RendererWith(float renderScale) {
    GlTarget::Get().window->MakeCurrent();
    GlRendererOptions o;
    o.renderScale = renderScale;
    return GlRenderer::Create(o);
}

} // namespace

TEST(GlRenderScale, HalfSizeWorldKeepsItsColoursAndASharpInterface) {
    TF_REQUIRE_DISPLAY();
    auto renderer = RendererWith(0.5f);
    ASSERT_TRUE(renderer);
    DrawList list = BoxUnderSquare();
    GlTarget& t = GlTarget::Get();
    t.window->SetSize(list.screenWidth, list.screenHeight);
    renderer->Render(list);
    Screenshot shot = t.window->ReadPixels();
    EXPECT_FLOAT_EQ(renderer->worldScale(), 0.5f);

    Color box = MeanAround(shot, ToPixel(list, {0, 1, -1}), 3);
    EXPECT_GT(box.r, box.g + 0.2f) << "the world is stretched over the whole framebuffer";
    EXPECT_LT(Luma(MeanAround(shot, {20, 20}, 2)), 0.05f) << "the clear colour fills the rest";
    // The interface is drawn at full size: a one-pixel step from box to white, no half-tone between.
    Color outside = UiPixel(shot, 270, 450), inside = UiPixel(shot, 271, 450);
    // Column 270 must still be red from the box, and 271 already white.
    EXPECT_GT(outside.r, outside.g + 0.2f);
    EXPECT_GT(inside.g, 0.95f);
    EXPECT_GT(inside.b, 0.95f);
}

TEST(GlRenderScale, AutomaticScaleKeepsTheWorldUnderItsPixelBudget) {
    TF_REQUIRE_DISPLAY();
    GlTarget& t = GlTarget::Get();
    DrawList list = BoxUnderSquare();
    struct Case {
        float renderScale;
        int width, height;
        bool scaled;
    };
    // A renderScale of 0 lets the renderer choose. It leaves 540x960 alone and shrinks 1080x1920,
    // whereas an explicit 1 keeps full size even there.
    for (Case c : {Case{0, 540, 960, false}, Case{0, 1080, 1920, true}, Case{1, 1080, 1920, false}}) {
        auto renderer = RendererWith(c.renderScale);
        ASSERT_TRUE(renderer);
        t.window->SetSize(c.width, c.height);
        renderer->Render(list, c.width, c.height);
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at scale " +
                           std::to_string(c.renderScale);
        if (!c.scaled) {
            EXPECT_FLOAT_EQ(renderer->worldScale(), 1.0f) << what;
            continue;
        }
        float s = renderer->worldScale();
        EXPECT_LT(s, 1.0f) << what;
        // The scale applies to both sides, so the pixel count falls with its square. The upper
        // bound leaves 1% of slack, and the lower one catches a world drawn much smaller than the
        // budget allows.
        EXPECT_LE(c.width * s * c.height * s, GlRendererOptions{}.maxWorldPixels * 1.01f) << what;
        EXPECT_GT(c.width * s * c.height * s, GlRendererOptions{}.maxWorldPixels * 0.95f) << what;
        Screenshot shot = t.window->ReadPixels();
        Color box = MeanAround(shot, {c.width / 2, c.height / 2}, 3);
        EXPECT_GT(box.r, box.g + 0.2f) << what;
    }
    // The window is shared and outlives this test, so it gets its usual size back.
    t.window->SetSize(540, 960);
}

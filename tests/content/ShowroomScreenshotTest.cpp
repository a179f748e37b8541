#include "content/SceneList.h"
#include "platform/scene/Engine.h"
#include "support/OffscreenShots.h"
#include <gtest/gtest.h>
#include <set>

using namespace platform;
using shots::Share;

namespace {
// Renders the showroom offscreen and keeps the last frame.
Screenshot RenderShowroom(int width, int height) {
    Engine engine(Engine::Options{1, false});
    engine.scenes().SetBuildList(content::SceneList());
    EXPECT_TRUE(engine.scenes().LoadSceneNow(content::SceneIndexOf("Showroom")));
    WindowBackend* window = shots::AttachOffscreenWindow(engine, width, height);
    if (!window) return {};
    engine.RunFrames(29);
    return shots::CaptureFrame(engine, *window, "showroom_" + shots::SizeName(width, height));
}

bool Blue(Color c) {
    return c.b > 0.45f && c.b > c.r + 0.2f && c.b > c.g + 0.1f;
}
bool Orange(Color c) {
    return c.r > 0.7f && c.g > 0.2f && c.g < c.r - 0.2f && c.b < 0.4f;
}
bool Green(Color c) {
    return c.g > 0.45f && c.g > c.r + 0.15f && c.g > c.b + 0.15f;
}
bool Violet(Color c) {
    return c.r > 0.4f && c.b > 0.7f && c.g < c.r - 0.1f;
}
bool Yellow(Color c) {
    return c.r > 0.8f && c.g > 0.55f && c.b < 0.35f;
}
bool NearWhite(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Dark(Color c) {
    return c.r + c.g + c.b < 0.6f;
}
} // namespace

TEST(Showroom, ScreenshotShowsTheSidesTheGroundAndTheInterface) {
    TF_SKIP_WITHOUT_DISPLAY();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screenshot s = RenderShowroom(w, h);
        ASSERT_FALSE(s.empty());
        ASSERT_EQ(s.width, w);
        // Not blank: the picture holds many different colours.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < s.rgba.size(); i += 4 * 97)
            colours.insert((uint32_t{s.rgba[i]} << 16) | (uint32_t{s.rgba[i + 1]} << 8) | s.rgba[i + 2]);
        EXPECT_GT(colours.size(), 200u);
        // The player's soldiers are blue, lower left; the enemy's tank red-orange, upper middle.
        EXPECT_GT(Share(s, 0.2f, 0.45f, 0.38f, 0.56f, Blue), 0.05);
        EXPECT_GT(Share(s, 0.33f, 0.22f, 0.48f, 0.3f, Orange), 0.2);
        EXPECT_EQ(Share(s, 0.2f, 0.45f, 0.38f, 0.56f, Orange), 0.0);
        // The gate is green, the buttons green and violet, the coin icon gold.
        EXPECT_GT(Share(s, 0.40f, 0.37f, 0.44f, 0.44f, Green), 0.3);
        EXPECT_GT(Share(s, 0.13f, 0.88f, 0.43f, 0.94f, Green), 0.5);
        EXPECT_GT(Share(s, 0.56f, 0.88f, 0.86f, 0.94f, Violet), 0.5);
        EXPECT_GT(Share(s, 0.05f, 0.035f, 0.12f, 0.075f, Yellow), 0.3);
        // Interface text is drawn: white letters with dark outlines where the level number stands...
        EXPECT_GT(Share(s, 0.36f, 0.03f, 0.64f, 0.085f, NearWhite), 0.08);
        EXPECT_GT(Share(s, 0.36f, 0.03f, 0.64f, 0.085f, Dark), 0.02);
        // ...and on the buttons, but not in the middle of the green plain beside the lane.
        EXPECT_GT(Share(s, 0.16f, 0.885f, 0.4f, 0.935f, NearWhite), 0.05);
        EXPECT_LT(Share(s, 0.0f, 0.6f, 0.03f, 0.7f, NearWhite), 0.01);
    }
}

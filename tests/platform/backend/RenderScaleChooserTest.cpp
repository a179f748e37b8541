#include "platform/backend/window/RenderScaleChooser.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace platform;

// Drives the chooser with frames whose drawing costs what a model of the device says at each scale, and
// reads which scales it drew the last frames at.
TEST(RenderScaleChooser, KeepsTheScaleThatFitsTheFrameOrDrawsFastest) {
    constexpr double kBudget = 1.0 / 60, kGame = 0.002;
    struct Case {
        const char* device;
        std::function<double(float)> draw; // seconds to draw and present at a scale
        float expected;                    // the scale of most of the last frames
    };
    const Case cases[] = {
        {"fast enough at full size", [](float) { return 0.005; }, 1.0f},
        {"pixel-bound, fits at three quarters", [](float s) { return 0.004 + 0.02 * s * s; }, 0.75f},
        {"pixel-bound, fits only at half", [](float s) { return 0.002 + 0.03 * s * s; }, 0.5f},
        // A software rasterizer: a smaller world costs a stretch of the full frame on top.
        {"stretch costs more than it saves",
         [](float s) { return s == 1.0f ? 0.018 : 0.016 + 0.006 * s * s; }, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScaleChooser chooser;
        std::map<float, int> last;
        for (int f = 0; f < 60 * 120; ++f) {
            double draw = c.draw(chooser.scale());
            if (f >= 60 * 60) ++last[chooser.scale()];
            chooser.Frame(draw, draw + kGame, kBudget);
        }
        int most = 0;
        float at = 0;
        for (auto [scale, frames] : last)
            if (frames > most) most = frames, at = scale;
        EXPECT_EQ(at, c.expected) << c.device;
        // Trying a scale that does not pay stays brief.
        EXPECT_GT(most, 60 * 60 * 9 / 10) << c.device;
    }
}

TEST(RenderScaleChooser, AWorldThatGrowsLighterGoesBackToFullSize) {
    RenderScaleChooser chooser;
    for (int f = 0; f < 600; ++f)
        chooser.Frame(0.03 * chooser.scale() * chooser.scale(),
                      0.03 * chooser.scale() * chooser.scale() + 0.002, 1.0 / 60);
    EXPECT_LT(chooser.scale(), 1.0f);
    for (int f = 0; f < 60 * 30; ++f)
        chooser.Frame(0.004, 0.006, 1.0 / 60);
    EXPECT_EQ(chooser.scale(), 1.0f);
}

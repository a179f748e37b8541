#include "platform/core/FramePacer.h"
#include <gtest/gtest.h>

using platform::FramePacer;

TEST(FramePacer, FramesStartOnAScheduleOfWholeFramesFromTheFirstFramesEnd) {
    FramePacer p;
    p.SetRate(-1); // none asked for: the levels' rate
    EXPECT_EQ(p.rate(), 60);
    EXPECT_DOUBLE_EQ(p.FrameSeconds(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(p.EndFrame(10.0), 0.0) << "the first frame's end starts the schedule";
    // A frame that took 4 ms waits out the rest of its 1/60 s; one that took longer waits less.
    EXPECT_NEAR(p.EndFrame(10.004), 1.0 / 60.0 - 0.004, 1e-12);
    EXPECT_NEAR(p.EndFrame(10.0 + 2.0 / 60.0 + 0.010), 0.0, 1e-12);
    EXPECT_NEAR(p.EndFrame(10.0 + 2.5 / 60.0), 0.5 / 60.0, 1e-12)
        << "a late frame does not move the schedule: the one after it still starts at 3/60 s";
    // A host that calls at its own rate runs a frame once it is due, or a little before.
    EXPECT_FALSE(p.Due(10.0 + 3.0 / 60.0 - 0.3 / 60.0));
    EXPECT_TRUE(p.Due(10.0 + 3.0 / 60.0 - 0.2 / 60.0));
    EXPECT_TRUE(p.Due(10.0 + 5.0 / 60.0));
    p.SetRate(30);
    EXPECT_DOUBLE_EQ(p.FrameSeconds(), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(p.EndFrame(20.0), 0.0) << "a new rate starts its own schedule";
    EXPECT_NEAR(p.EndFrame(20.01), 1.0 / 30.0 - 0.01, 1e-12);
}

TEST(FramePacer, ALoopBehindSkipsDrawsToCatchUpButNeverTooManyAndGivesUpFarBehind) {
    FramePacer p;
    p.SetRate(60);
    const double f = 1.0 / 60.0;
    EXPECT_TRUE(p.ShouldDraw(0.0)) << "before any schedule every frame draws";
    p.EndFrame(0.0); // the next frame is due at 0
    EXPECT_TRUE(p.ShouldDraw(0.5 * f)) << "on time";
    p.EndFrame(1.5 * f); // due at 1 f, it ran until 1.5 f: late, but the frame after is not yet due
    EXPECT_TRUE(p.ShouldDraw(1.9 * f));
    p.EndFrame(3.5 * f); // frame due at 2 f ends at 3.5 f; the next, due at 3 f, starts late
    EXPECT_FALSE(p.ShouldDraw(4.0 * f)) << "the frame after it is due already";
    // Skipped draws in a row are bounded, so a slow machine still shows pictures.
    int drawn = 0;
    for (int i = 0; i < 20; ++i)
        drawn += p.ShouldDraw(100.0) ? 1 : 0;
    EXPECT_EQ(drawn, 20 / (FramePacer::kMaxSkippedDraws + 1));
    // Far behind (a scene load), the schedule starts again: no burst of frames to make up for it.
    EXPECT_DOUBLE_EQ(p.EndFrame(100.0), 0.0);
    EXPECT_NEAR(p.EndFrame(100.0), f, 1e-12);
}

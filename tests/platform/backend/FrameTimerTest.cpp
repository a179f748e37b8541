#include "platform/backend/sdl/FrameTimer.h"
#include <gtest/gtest.h>

using namespace platform;

TEST(FrameTimer, MeasuresFramesAndAveragesTheRecentOnes) {
    FrameTimer t;
    EXPECT_EQ(t.Tick(10.0), 0.0) << "the first mark only starts the clock";
    EXPECT_EQ(t.averageSeconds(), 0.0);
    EXPECT_NEAR(t.Tick(10.02), 0.02, 1e-9);
    EXPECT_NEAR(t.lastSeconds(), 0.02, 1e-9);
    EXPECT_NEAR(t.averageFps(), 50, 1e-6);
    // A slow frame long ago drops out of the average once the window has moved past it.
    t.Tick(11.02);
    double now = 11.02;
    for (int i = 0; i < FrameTimer::kWindow; ++i)
        t.Tick(now += 0.01);
    EXPECT_NEAR(t.averageSeconds(), 0.01, 1e-9);
    EXPECT_EQ(t.frameCount(), FrameTimer::kWindow + 2);
    // A clock that steps back counts as no time.
    EXPECT_EQ(t.Tick(now - 1), 0.0);
}

TEST(FrameTimer, RealClockAdvances) {
    FrameTimer t;
    t.Tick();
    volatile double sink = 0;
    for (int i = 0; i < 100000; ++i)
        sink = sink + i;
    EXPECT_GT(t.Tick(), 0.0);
}

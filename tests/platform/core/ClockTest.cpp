#include "platform/core/Clock.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
int StepsInFrame(Clock& c, double realDelta) {
    c.BeginFrame(realDelta);
    int n = 0;
    while (c.ConsumeFixedStep())
        ++n;
    c.EndFixedSteps();
    return n;
}
} // namespace

TEST(Clock, ScaledAndRealTimeAndDeltaCap) {
    Clock c;
    c.SetTimeScale(3);
    c.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.3f);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.1f);
    c.SetTimeScale(0);
    c.BeginFrame(5.0); // capped at 1/3 s
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.0f);
    EXPECT_NEAR(c.unscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.time(), 0.3f, 1e-6f);
    EXPECT_NEAR(c.unscaledTime(), 0.1f + 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(c.frameCount(), 2);
}

TEST(Clock, FixedStepsFollowScaledTime) {
    Clock c;
    // 50 frames of 1/60 s hold 41 or 42 steps of 0.02 s: 0.8333 s / 0.02.
    int total = 0;
    for (int i = 0; i < 50; ++i)
        total += StepsInFrame(c, 1.0 / 60.0);
    EXPECT_EQ(total, 41);
    // Three steps of exactly 0.02 in 0.06 s.
    Clock d;
    EXPECT_EQ(StepsInFrame(d, 0.06), 3);
    // Time scale 0 (with the game's fixed step of 0): no steps at all.
    d.SetTimeScale(0);
    d.SetFixedDeltaTime(0);
    EXPECT_EQ(StepsInFrame(d, 0.2), 0);
    // Inside a step, delta and time are the fixed ones.
    Clock e;
    e.BeginFrame(0.05);
    ASSERT_TRUE(e.ConsumeFixedStep());
    EXPECT_FLOAT_EQ(e.deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(e.time(), 0.02f);
    e.EndFixedSteps();
    EXPECT_FLOAT_EQ(e.deltaTime(), 0.05f);
}

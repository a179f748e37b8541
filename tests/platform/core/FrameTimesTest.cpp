#include "platform/core/FrameTimes.h"
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

TEST(FrameTimes, PercentilesReadBackWithinOnePercent) {
    FrameTimes t;
    EXPECT_EQ(t.PercentileSeconds(95), 0.0); // no frames
    // 1 to 100 ms, one frame each: the p-th percentile is p ms.
    for (int ms = 100; ms >= 1; --ms)
        t.Add(ms * 1e-3);
    EXPECT_EQ(t.count(), 100u);
    EXPECT_NEAR(t.meanSeconds(), 50.5e-3, 1e-9);
    EXPECT_DOUBLE_EQ(t.maxSeconds(), 100e-3);
    for (double p : {1.0, 50.0, 95.0, 99.0})
        EXPECT_NEAR(t.PercentileSeconds(p), p * 1e-3, p * 1e-5) << p;
    EXPECT_DOUBLE_EQ(t.PercentileSeconds(100), 100e-3); // never above the slowest frame
}

TEST(FrameTimes, OutOfRangeTimesLandInTheEndBucketsAndBadOnesAreDropped) {
    FrameTimes t;
    t.Add(0);
    t.Add(1e-9);
    t.Add(500); // beyond the last bucket
    t.Add(-1);
    t.Add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.count(), 3u);
    EXPECT_LT(t.PercentileSeconds(50), 2e-6);
    EXPECT_DOUBLE_EQ(t.PercentileSeconds(100), 500);
    t.Clear();
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.PercentileSeconds(50), 0.0);
}

/*
 * Checks the random generator's contract: equal seeds give equal sequences, a saved state replays
 * the same draws, and ranges keep their bounds. Integer ranges leave out the second bound, while
 * real ranges can return both. Seeds are fixed, so the statistical checks give the same result on
 * each run for a given generator.
 */
#include "platform/core/Random.h"
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace platform;

TEST(Random, SameSeedSameSequenceAndStateRoundTrip) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Single draws of two seeds may happen to agree, so one difference in 100 draws is enough.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    Random::State s = a.GetState();
    float v = a.Value();
    a.SetState(s);
    EXPECT_EQ(a.Value(), v);
}

TEST(Random, IntegerRangeExcludesMaxAndCoversAll) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2 to 2; 3 is excluded.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(4, 4), 4);
    // Reversed bounds give (max, min].
    for (int i = 0; i < 200; ++i) {
        int v = r.Range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
}

TEST(Random, RealRangesIncludeBothEnds) {
    Random r(3);
    // Starting at the opposite ends lets the first draws replace both values.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float w = r.Range(2.0f, 2.5f);
        ASSERT_GE(w, 2.0f);
        ASSERT_LE(w, 2.5f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, RealRangeLandsOnBothEndsAndNeverOutside) {
    // Find generator states whose next draw is the lowest and the highest of the 2^24 steps.
    Random r(5);
    std::optional<Random::State> low, high;
    // Each end turns up about once in 2^24 draws, so 2^27 draws meet it about eight times on
    // average. The state is saved before the draw, so that restoring it makes the next draw that
    // same extreme.
    for (int i = 0; i < (1 << 27) && (!low || !high); ++i) {
        Random::State s = r.GetState();
        // Dropping the low 8 bits leaves the 24 that pick the step.
        uint32_t bits = r.NextUInt() >> 8;
        if (bits == 0) low = s;
        if (bits == 0xFFFFFFu) high = s;
    }
    ASSERT_TRUE(low && high);
    struct Case {
        float min, max;
    } cases[] = {{-1.1f, 2.7f}, {0.1f, 0.3f}, {2.7f, -1.1f}, {-1e6f, 3.3f}, {1e-7f, 1.0f}};
    for (const Case& c : cases) {
        // The reversed case 2.7 to -1.1 shows that the lowest draw gives the first bound, not the
        // smaller one.
        r.SetState(*low);
        EXPECT_EQ(r.Range(c.min, c.max), c.min) << c.min << " to " << c.max;
        r.SetState(*high);
        EXPECT_EQ(r.Range(c.min, c.max), c.max) << c.min << " to " << c.max;
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, InsideUnitSphereIsUniformInVolume) {
    Random r(11);
    int inner = 0, n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector3 p = r.InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        if (p.Magnitude() < 0.5f) ++inner;
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.01);
}

/*
 * Checks the VectorExtensions helpers against worked values. Most depend on their arguments alone,
 * while GetRandomBetween draws from the generator installed through Services, so its test installs
 * a seeded one first.
 */
#include "shared/helpers/VectorExtensions.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include <gtest/gtest.h>

using Keldo::Helpers::VectorExtensions;
using platform::Vector2;
using platform::Vector3;

TEST(VectorExtensions, SettersReplaceExactlyOneComponent) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::SetX(v, 9), (Vector3{9, 2, 3}));
    EXPECT_EQ(VectorExtensions::SetY(v, 9), (Vector3{1, 9, 3}));
    EXPECT_EQ(VectorExtensions::SetZ(v, 9), (Vector3{1, 2, 9}));
    const Vector2 w{1, 2};
    EXPECT_EQ(VectorExtensions::SetX(w, 9), (Vector2{9, 2}));
    EXPECT_EQ(VectorExtensions::SetY(w, 9), (Vector2{1, 9}));
    EXPECT_EQ(VectorExtensions::Vector3XZ(Vector2{4, 5}), (Vector3{4, 0, 5}));
}

TEST(VectorExtensions, IsInBoundAreaIncludesTheBounds) {
    // Half the size of a box around the origin: x may run from -1 to 1, y from -2 to 2 and z from
    // -3 to 3. Leaving it on one axis is enough to be outside.
    const Vector3 half{1, 2, 3};
    struct Case {
        Vector3 p;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},       {{1, 2, 3}, true},      {{-1, -2, -3}, true},    {{1.001f, 0, 0}, false},
        {{0, -2.01f, 0}, false}, {{0, 0, 3.01f}, false}, {{-1.01f, 2, 3}, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(VectorExtensions::IsInBoundArea(c.p, half), c.inside)
            << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(VectorExtensions, IsBiggerIsStrictAndMeasuredFromOrigin) {
    const Vector3 origin{10, 0, 10};
    EXPECT_TRUE(VectorExtensions::IsBigger({13, 0, 10}, origin, {12, 0, 10}));
    EXPECT_FALSE(VectorExtensions::IsBigger({12, 0, 10}, origin, {13, 0, 10}));
    EXPECT_FALSE(VectorExtensions::IsBigger({12, 0, 10}, origin, {10, 2, 10})); // same distance
    EXPECT_TRUE(VectorExtensions::IsBigger({10, 3, 10}, origin, {12, 0, 10}));  // y counts too
}

TEST(VectorExtensions, GroundPlaneMeasuresIgnoreHeightAndDistanceIsSquared) {
    const Vector3 p1{4, 100, 7}, p2{1, -50, 3};
    EXPECT_EQ(VectorExtensions::Difference2D(p1, p2), (Vector2{3, 4}));
    // The differences 3 and 4 give 9 + 16 = 25 with no root taken, so a limit compared with this
    // must be squared too.
    EXPECT_FLOAT_EQ(VectorExtensions::Distance2D(p1, p2), 25.0f);
}

TEST(VectorExtensions, GetRandomBetweenDrawsXThenYThenZFromTheRunsGenerator) {
    // The same seed yields the same sequence, so reference foretells the values the call takes
    // from run.
    platform::Random run(42), reference(42);
    platform::Services services;
    services.random = &run;
    platform::ServicesScope installed{services};
    const Vector3 a{-1, 10, 5}, b{3, 20, -5};
    for (int i = 0; i < 20; ++i) {
        // Separate declarators run from left to right, which fixes the order of the draws as x, y,
        // z.
        float tx = reference.Value(), ty = reference.Value(), tz = reference.Value();
        Vector3 got = VectorExtensions::GetRandomBetween(a, b);
        EXPECT_FLOAT_EQ(got.x, -1 + 4 * tx);
        EXPECT_FLOAT_EQ(got.y, 10 + 10 * ty);
        // b.z lies below a.z, so this range runs down from 5 to -5.
        EXPECT_FLOAT_EQ(got.z, 5 - 10 * tz);
    }
}

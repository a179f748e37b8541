/*
 * Checks the box that DrawCube adds to the shared line list, and how long and how many lines that
 * list keeps. The fixture installs its own DebugLines through the services table, so DrawCube,
 * which is given no list, writes where the tests can read. The box test works backwards from the
 * drawn ends to corner numbers, while the others call Add and ExpireFrame on the list directly.
 */
#include "shared/helpers/DebugDrawExtensions.h"
#include "platform/core/DebugLines.h"
#include "platform/core/Services.h"
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using Keldo::Helpers::DebugDrawExtensions;
using platform::Color;
using platform::DebugLines;
using platform::Quaternion;
using platform::Vector3;

namespace {
class DebugDraw : public ::testing::Test {
protected:
    DebugDraw() { services.debugLines = &lines; }
    DebugLines lines;
    platform::Services services;
    // Declared last so that it is destroyed first, while the table and the list still exist.
    platform::ServicesScope installed{services};
};

// -1 or +1 when v is minus or plus half (within rounding), else 0.
int Side(float v, float half) {
    if (std::fabs(v - half) < 1e-4f) return 1;
    if (std::fabs(v + half) < 1e-4f) return -1;
    return 0;
}
} // namespace

TEST_F(DebugDraw, DrawCubeGivesTheTwelveEdgesOfTheTurnedBox) {
    const Vector3 pos{1, 2, 3}, scale{2, 4, 6};
    const Quaternion rot = Quaternion::Euler(30, 45, 10);
    DebugDrawExtensions::DrawCube(pos, scale, rot, Color::red());
    ASSERT_EQ(lines.lines().size(), 12u);

    // Back in the box's own frame every end is a corner, and the two ends differ along one axis only.
    std::set<std::pair<int, int>> edges;
    int perAxis[3] = {0, 0, 0};
    for (const DebugLines::Line& l : lines.lines()) {
        EXPECT_EQ(l.color, Color::red());
        int corner[2] = {0, 0};
        int end = 0;
        for (Vector3 p : {l.a, l.b}) {
            // Undoing the move and the turn leaves plus or minus half the scale on each axis: 1, 2
            // and 3 here.
            Vector3 local = Quaternion::Inverse(rot) * (p - pos);
            for (int axis = 0; axis < 3; ++axis) {
                int side = Side(local[axis], scale[axis] * 0.5f);
                ASSERT_NE(side, 0) << "not a corner along axis " << axis;
                // One bit per axis, set on the plus side: x plus, y minus, z plus gives 1 + 4 = 5.
                if (side > 0) corner[end] |= 1 << axis;
            }
            ++end;
        }
        // 5 xor 4 is 1, an edge along x; 5 xor 6 is 3, two axes at once, which is a face diagonal
        // and is refused.
        int differ = corner[0] ^ corner[1];
        ASSERT_TRUE(differ == 1 || differ == 2 || differ == 4) << "not an edge";
        ++perAxis[differ == 1 ? 0 : differ == 2 ? 1 : 2];
        // With the ends in order, an edge drawn the other way round counts as the same one.
        edges.insert(std::minmax(corner[0], corner[1]));
    }
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(perAxis[0], 4);
    EXPECT_EQ(perAxis[1], 4);
    EXPECT_EQ(perAxis[2], 4);
}

TEST_F(DebugDraw, LinesLiveForTheirDurationAndAtLeastOneFrame) {
    const float frame = 1.0f / 60.0f;
    lines.Add({}, {1, 0, 0});                       // one frame
    lines.Add({}, {0, 1, 0}, Color::green(), 1.0f); // one second
    int draws[2] = {0, 0};
    // The limit of 200 ends the loop even if a line never expires.
    for (int f = 0; f < 200 && !lines.lines().empty(); ++f) {
        for (const DebugLines::Line& l : lines.lines()) // what the backend would draw this frame
            ++draws[l.color == Color::green() ? 1 : 0];
        lines.ExpireFrame(frame);
    }
    EXPECT_EQ(draws[0], 1);
    EXPECT_EQ(draws[1], 60);

    lines.Add({}, {1, 0, 0});
    lines.ExpireFrame(0); // a paused frame still clears one-frame lines
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(DebugDraw, AnUndrawnRunKeepsABoundedNumberOfLines) {
    for (size_t i = 0; i < DebugLines::kMaxLines + 10; ++i)
        lines.Add({static_cast<float>(i), 0, 0}, {});
    EXPECT_LE(lines.lines().size(), DebugLines::kMaxLines);
    EXPECT_EQ(lines.lines().back().a.x, static_cast<float>(DebugLines::kMaxLines + 9)) << "the newest stays";
}

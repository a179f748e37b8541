// The exact tests that decide trigger contacts: they must agree with how the step's solid contacts see
// the shapes (boxes with rounded edges against round shapes, sharp against boxes).
#include "PhysicsTestSupport.h"
#include "platform/physics/ShapeGeometry.h"
#include <algorithm>
#include <cmath>
#include <random>

using namespace platform;
using detail::WorldShape;

namespace {

// A capsule (or, with height at most twice the radius, a sphere) placed as a collider on an object.
WorldShape Round(SceneObject& o, Vector3 at, Quaternion rot, float radius, float height) {
    o.transform().SetPositionAndRotation(at, rot);
    ColliderShape s;
    s.kind = height > 2 * radius ? ColliderShapeKind::Capsule : ColliderShapeKind::Sphere;
    s.radius = radius;
    s.height = height;
    return WorldShape::Make(s, o.transform());
}

// The distance from p to the box's core (half extents less the rounding), in the box's space.
float DistToCore(Vector3 p, const WorldShape& box) {
    float rounding = detail::BoxRounding(box.halfExtents);
    Vector3 d = p - box.center;
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        float v = std::fabs(Vector3::Dot(d, box.axes[i])) - (box.halfExtents[i] - rounding);
        if (v > 0) sq += v * v;
    }
    return std::sqrt(sq);
}

} // namespace

TEST_F(PhysicsTest, TouchTestsAgreeWithTheSolidContactsShapes) {
    SceneObject& o = Object("shape", {});
    const Quaternion none = Quaternion::identity();
    // A flat box like a mine field: half extents (1, 0.25, 1), edges rounded by 0.04.
    WorldShape field = WorldShape::Box({0, 0, 0}, none, {1, 0.25f, 1});
    ASSERT_FLOAT_EQ(detail::BoxRounding(field.halfExtents), 0.04f);
    // Diagonally off the top edge, the sharp edge lies 0.442 from the capsule's lowest cap centre and
    // the rounded one 0.4586: a capsule of radius 0.45 misses it.
    const float off = 0.442f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        WorldShape a, b;
        bool touches;
    } cases[] = {
        {"capsule 0.449 beside a face", Round(o, {1.449f, 0, 0}, none, 0.45f, 2), field, true},
        {"capsule 0.451 beside a face", Round(o, {1.451f, 0, 0}, none, 0.45f, 2), field, false},
        {"capsule lying across the top", Round(o, {0, 0.69f, 0}, Quaternion::Euler(0, 0, 90), 0.45f, 6),
         field, true},
        {"capsule off the rounded edge", Round(o, {1 + off, 0.25f + off + 0.55f, 0}, none, 0.45f, 2), field,
         false},
        {"capsule just inside the rounded edge",
         Round(o, {1 + off - 0.02f, 0.25f + off + 0.55f - 0.02f, 0}, none, 0.45f, 2), field, true},
        // 0.48 from the sharp corner, 0.549 from the rounded one's centre (reach 0.54).
        {"sphere off a rounded corner",
         Round(o, Vector3{1, 0.25f, 1} + Vector3{1, 1, 1}.Normalized() * 0.48f, none, 0.5f, 0), field, false},
        {"sphere at a rounded corner",
         Round(o, Vector3{1, 0.25f, 1} + Vector3{1, 1, 1}.Normalized() * 0.46f, none, 0.5f, 0), field, true},
        {"capsules crossing apart", Round(o, {0, 0, 0}, none, 0.3f, 4),
         Round(o, {0.61f, 0, 0}, Quaternion::Euler(90, 0, 0), 0.3f, 4), false},
        {"capsules crossing close", Round(o, {0, 0, 0}, none, 0.3f, 4),
         Round(o, {0.59f, 0, 0}, Quaternion::Euler(90, 0, 0), 0.3f, 4), true},
        {"capsule's cap on a sphere", Round(o, {0, 0, 0}, none, 0.3f, 2),
         Round(o, {0, 1.49f, 0}, none, 0.5f, 0), true},
        {"spheres apart", Round(o, {0, 0, 0}, none, 0.5f, 0), Round(o, {1.01f, 0, 0}, none, 0.5f, 0), false},
        {"turned box's corner in a box, sharp",
         WorldShape::Box({1.0f + 0.7f, 0, 0}, Quaternion::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f}), field, true},
        {"turned box's corner short of a box",
         WorldShape::Box({1.0f + 0.72f, 0, 0}, Quaternion::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f}), field,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Touches(c.b), c.touches) << c.what;
        EXPECT_EQ(c.b.Touches(c.a), c.touches) << c.what << ", the other way round";
    }
}

// Capsules against boxes at random, against a brute-force distance along the segment; cases within 1e-3
// of the threshold are left out.
TEST_F(PhysicsTest, CapsuleAgainstBoxMatchesASampledDistance) {
    SceneObject& o = Object("capsule", {});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1), size(0.05f, 1.5f), angle(0, 360);
    int decided = 0, touching = 0;
    for (int n = 0; n < 2000; ++n) {
        WorldShape box =
            WorldShape::Box({u(rng), u(rng), u(rng)}, Quaternion::Euler(angle(rng), angle(rng), 0),
                            {size(rng), size(rng), size(rng)});
        float radius = size(rng) * 0.5f;
        WorldShape capsule =
            Round(o, Vector3{u(rng), u(rng), u(rng)} * 2.5f, Quaternion::Euler(angle(rng), 0, angle(rng)),
                  radius, 2 * radius + 3 * size(rng));
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i <= 4000; ++i)
            best = std::min(best,
                            DistToCore(Vector3::Lerp(capsule.segmentA, capsule.segmentB, i / 4000.0f), box));
        float gap = best - (radius + detail::BoxRounding(box.halfExtents));
        // Sampling overestimates the distance by at most half a sample step.
        float slack = Vector3::Distance(capsule.segmentA, capsule.segmentB) / 8000 + 1e-3f;
        if (std::fabs(gap) < slack) continue;
        ++decided;
        touching += gap < 0;
        EXPECT_EQ(capsule.Touches(box), gap < 0) << "case " << n << ", gap " << gap;
    }
    EXPECT_GT(decided, 1900);
    EXPECT_GT(touching, 200) << "the cases cover both outcomes";
    EXPECT_LT(touching, decided - 200);
}

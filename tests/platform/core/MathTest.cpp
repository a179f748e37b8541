#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Quaternion, EulerTurnsZThenXThenY) {
    // Turning forward 90 degrees about y points it right; about x points it down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // z first, then x: up turned 90 about z goes to -x, which a 90 turn about x leaves alone.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::up(), Vector3::left());
    // The same angles applied as separate turns in the order z, x, y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    ExpectNear(q * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
    };
    for (auto& c : cases)
        ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 1e-2f);
    // Near the poles of x (89.2 degrees: a z turn of a few degrees still counts) the angles read back
    // name the same rotation, to well within a hundredth of a degree.
    int far = 0;
    for (float x : {88.0f, 89.0f, 89.2f, 89.6f, 89.9f, 89.99f, 90.0f, 90.3f, 91.0f, 269.2f, 270.0f, 270.9f})
        for (float y : {0.0f, 30.0f, 200.0f})
            for (float z : {0.0f, 3.0f, 45.0f, 310.0f}) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Quaternion back = Quaternion::Euler(q.EulerAngles());
                for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right()})
                    if ((back * v - q * v).Magnitude() > 2e-4f && far++ < 3)
                        ADD_FAILURE()
                            << "Euler(" << x << ", " << y << ", " << z << ") reads back another rotation";
            }
    EXPECT_EQ(far, 0);
    // At the poles of x the turn about y carries the whole heading.
    Vector3 e = Quaternion::Euler(90, 30, 0).EulerAngles();
    ExpectNear(Quaternion::Euler(e) * Vector3{1, 2, 3}, Quaternion::Euler(90, 30, 0) * Vector3{1, 2, 3},
               1e-3f);
}

TEST(Quaternion, LookRotationPointsForwardWithUpKept) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::up(), {0, 1, 0});
    Vector3 d = Vector3{1, 2, 3}.Normalized();
    ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Straight up still points forward along it.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, SlerpHalfwayAndRotateTowards) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 2.0f)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::RotateTowards(a, b, 300)), 0.0f, 1e-2f);
}

TEST(Vector3, NormaliseAndMoveTowards) {
    EXPECT_EQ(Vector3(0.00001f, 0, 0).Normalized(), Vector3::zero());
    ExpectNear(Vector3(0.00002f, 0, 0).Normalized(), {1, 0, 0});
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5.0f), Vector3(0, 0, 1));
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2.5f), {0, 0, 2.5f});
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
}

TEST(Matrix4x4, TrsInverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{5, -6, 7};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f);
    ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
}

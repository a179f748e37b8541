/*
 * Builds small scenes of colliders and checks that overlap and ray queries return exactly the
 * expected ones. Expected values are worked out by hand from each shape's geometry, so many cases
 * place the query just inside or just outside a surface. Most list checks compare names in order,
 * which also pins the rule that results come in creation order. The later tests change transforms,
 * shapes, layers of activity or bodies and then query, with or without a step between, to check
 * that the queries follow the current state.
 */
#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"
#include <algorithm>
#include <array>
#include <limits>

using namespace platform;

namespace {
// Keeps the order of the results and any duplicates, so comparing with a literal list checks order
// and count as well as membership. Each reference is followed without a check, so the list must
// hold live colliders.
std::vector<std::string> Names(const std::vector<Ref<Collider>>& cs) {
    std::vector<std::string> out;
    for (const Ref<Collider>& c : cs)
        out.push_back(c->sceneObject().name());
    return out;
}
} // namespace

// The second argument of OverlapBox is half the size, while Box takes the full size: this query
// spans -2 to 2 along x and z, so the four expected shapes straddle its faces and the one at z = 9
// stays well out. The expected list follows the order of the calls below, not distance or shape
// kind.
TEST_F(PhysicsTest, OverlapBoxFindsEveryShapeKindAndTriggersInCreationOrder) {
    auto& capsule = Object("capsule", {2, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.3f);
    Box("trigger", {-2, 0, 0}, {1, 1, 1}, true);
    Object("sphere", {0, 0, 2}).AddComponent<SphereCollider>();
    Box("far", {0, 0, 9});
    Box("box", {0, 0, -2});

    auto found = physics().OverlapBox({0, 0, 0}, {2, 1, 2}, Quaternion::identity());
    EXPECT_EQ(Names(found), (std::vector<std::string>{"capsule", "trigger", "sphere", "box"}));
}

TEST_F(PhysicsTest, OverlapBoxIsExactForRotatedBoxes) {
    // A thin box turned 45 degrees about y: the sphere sits inside its bounding box but off the box itself.
    Object("off", {1.5f, 0, 1.5f}).AddComponent<SphereCollider>().SetRadius(0.2f);
    // Lies about 2.12 from the origin along the turned box's long axis, within its half length of
    // 3. Its twin at z = +1.5 is as far off, but across the thin axis, where the half width is
    // only 0.3.
    Object("on", {1.5f, 0, -1.5f}).AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& rotated = Box("rotated", {3, 0, 3}, {0.5f, 0.5f, 0.5f});
    rotated.transform().SetRotation(Quaternion::Euler(0, 45, 0));

    Quaternion q = Quaternion::Euler(0, 45, 0); // long axis (x) runs from (-x, +z) to (+x, -z)
    EXPECT_EQ(Names(physics().OverlapBox({0, 0, 0}, {3, 0.5f, 0.3f}, q)), (std::vector<std::string>{"on"}));
    // Box against box: the rotated cube's corner reaches 0.35 beyond its centre along x.
    EXPECT_EQ(Names(physics().OverlapBox({2.0f, 0, 3}, {0.66f, 0.5f, 0.5f}, Quaternion::identity())),
              (std::vector<std::string>{"rotated"}));
    // The cube's half size of 0.25 turned by 45 degrees puts its corner at x = 3 - 0.354 = 2.646.
    // A box centred at x = 2 reaches 2.66 with half size 0.66 and overlaps; with 0.6 it ends at
    // 2.6 and misses.
    EXPECT_TRUE(physics().OverlapBox({2.0f, 0, 3}, {0.6f, 0.5f, 0.5f}, Quaternion::identity()).empty());
    // Overlapping the cube's bounding box at a corner that the turned cube does not fill.
    EXPECT_TRUE(physics().OverlapBox({2.0f, 0, 3.6f}, {0.66f, 0.5f, 0.25f}, Quaternion::identity()).empty());
}

TEST_F(PhysicsTest, SphereQueryIsExactAgainstCapsulesAndBoxes) {
    auto& capsule = Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.SetDirection(0);
    capsule.SetRadius(0.5f);
    // The height includes both caps, so their centres lie 4 / 2 - 0.5 = 1.5 from the middle.
    capsule.SetHeight(4); // caps centred at x = -1.5 and 1.5
    Box("box", {10, 0, 0});

    // Each sphere is close to a limit. In the second case the offset from the cap's centre is
    // (0.4, 0.45), a distance of about 0.602 against radii summing to 0.55, so it misses. In the
    // last the offset from the box's edge is (0.7, 0.7), about 0.99 against a radius of 0.8.
    struct Case {
        Vector3 center;
        float radius;
        std::vector<std::string> expected;
    } cases[] = {
        {{2.9f, 0, 0}, 1.0f, {"capsule"}}, // beyond the cap's tip by 0.9
        {{1.9f, 0.45f, 0}, 0.05f, {}},     // in the capsule's bounding box, off its rounded end
        {{0, 1.4f, 0}, 1.0f, {"capsule"}}, // over the middle
        {{11.2f, 0.7f, 0}, 0.8f, {"box"}}, // near a box edge: distance sqrt(0.49 + 0.04)
        {{11.2f, 1.2f, 0}, 0.8f, {}},      // past the edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(physics().OverlapSphere(c.center, c.radius)), c.expected)
            << c.center.x << "," << c.center.y << " r " << c.radius;
}

TEST_F(PhysicsTest, LayerMasksFilterQueries) {
    Box("enemy", {0, 0, 0}, {1, 1, 1}, false, 9);
    Box("player", {0, 0, 0.5f}, {1, 1, 1}, false, 10);
    // Made without a layer, so it is on layer 0, which the combined mask below includes. Its top
    // is at y = -0.5, within reach of the unit sphere at the origin.
    Box("ground", {0, -1, 0}, {5, 1, 5});

    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(9))),
              (std::vector<std::string>{"enemy"}));
    EXPECT_EQ(Names(physics().OverlapBox({0, 0, 0}, {1, 1, 1}, Quaternion::identity(), LayerMask::Of(10))),
              (std::vector<std::string>{"player"}));
    EXPECT_EQ(
        physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(9) | LayerMask::Of(10) | LayerMask::Of(0)).size(),
        3u);
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(3)).empty());
}

// The size of the span is the limit: a full span ends the query, and the return value is the
// number of entries written, not the number of overlaps. The entries kept are the first in
// creation order.
TEST_F(PhysicsTest, BoundedQueriesStopAtTheGivenCount) {
    for (int i = 0; i < 5; ++i)
        Box("b" + std::to_string(i), {static_cast<float>(i) * 0.1f, 0, 0});
    std::array<Ref<Collider>, 3> three{};
    // An assert, because the lines below follow the references and need the entries to be filled.
    ASSERT_EQ(physics().OverlapSphereNonAlloc({0, 0, 0}, 2, three), 3);
    EXPECT_EQ(three[0]->sceneObject().name(), "b0");
    EXPECT_EQ(three[2]->sceneObject().name(), "b2");

    std::array<Ref<Collider>, 10> ten{};
    EXPECT_EQ(physics().OverlapBoxNonAlloc({0, 0, 0}, {2, 2, 2}, ten, Quaternion::identity()), 5);
    EXPECT_EQ(
        physics().OverlapBoxNonAlloc({0, 0, 0}, {2, 2, 2}, std::span(ten).first(2), Quaternion::identity()),
        2);
}

// Disabling a collider hides that collider alone, while deactivating an object also hides its
// children.
TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreNotFound) {
    auto& a = Box("a", {0, 0, 0});
    auto& b = Box("b", {0, 0, 0.2f});
    auto& child = Box("child", {0, 0, 0.4f});
    child.transform().SetParent(&b.transform());

    a.sceneObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"child"}));
    b.sceneObject().SetActive(false); // the child goes with its parent
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 1).empty());

    a.sceneObject().SetActive(true);
    b.sceneObject().SetActive(true);
    b.SetEnabled(true);
    // Both a and b left and came back while the child stayed, yet the order is still that of
    // creation, not of return.
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"a", "b", "child"}));
    // Takes effect at once, so the query below must drop the collider with no step between.
    scene().DestroyImmediate(a.sceneObject());
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"b", "child"}));
}

TEST_F(PhysicsTest, QueriesSeeMovesAndShapeChangesWithoutAStep) {
    auto& box = Box("box", {0, 0, 0});
    Kinematic(box);
    auto& still = Box("still", {20, 0, 0});
    // Gives the world a step with the old poses, so the queries below have to notice changes made
    // after it.
    Step();
    box.transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Names(physics().OverlapSphere({10, 0, 0}, 0.1f)), (std::vector<std::string>{"box"}));
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 0.1f).empty());

    // The box now spans x = 17 to 23, so a sphere at 17.2 finds it; at its former size it began at
    // 19.5.
    still.SetSize({6, 1, 1});
    EXPECT_EQ(Names(physics().OverlapSphere({17.2f, 0, 0}, 0.1f)), (std::vector<std::string>{"still"}));
    // Doubles the half depth from 0.5 to 1, which brings z = 0.9 inside.
    still.transform().SetLocalScale({1, 1, 2});
    EXPECT_EQ(Names(physics().OverlapSphere({20, 0, 0.9f}, 0.1f)), (std::vector<std::string>{"still"}));
}

TEST_F(PhysicsTest, QueriesFindBodiesWhereTheStepsMovedThem) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = Object("ball", {0, 3, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<Rigidbody>();
    // The arm has a collider but no body of its own. It moves only because its parent does, so the
    // queries must follow children of a moving body too.
    SceneObject& arm = scene().CreateObject("arm", &ball.transform());
    arm.transform().SetLocalPosition({2, 0, 0});
    arm.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    // Thrown down hard, it bounces off the ground within a step or two.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, -20, 0});
    for (int i = 0; i < 40; ++i) {
        Step();
        Vector3 at = ball.transform().position();
        // Looks for the ball among the results instead of comparing the whole list, so another
        // collider at the same point would not fail the check.
        auto found = Names(physics().OverlapSphere(at, 0.05f));
        ASSERT_NE(std::find(found.begin(), found.end(), "ball"), found.end())
            << "step " << i << " at " << at.y;
        EXPECT_EQ(Names(physics().OverlapSphere(arm.transform().position(), 0.05f)),
                  (std::vector<std::string>{"arm"}))
            << "step " << i;
    }
    // Shows that the ball really moved; the checks in the loop would also pass for one that never
    // left its start.
    EXPECT_LT(ball.transform().position().y, 2.9f);
}

TEST_F(PhysicsTest, QueriesFindABodyRebuiltByAGameCallBetweenSteps) {
    auto& box = Box("box", {0, 0, 0});
    Rigidbody& rb = Kinematic(box); // a step moves no kinematic transform, so only the move shows it
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    Step();
    // A changed mass makes the body rebuild; the velocity call rebuilds it before the next step, after the
    // move.
    rb.SetMass(3);
    box.transform().SetPosition({5, 0, 0});
    rb.SetVelocity({0, 0, 0});
    Step();
    // Both places are checked: the box must be found at its new position and must leave nothing
    // behind at the old one.
    EXPECT_EQ(Names(physics().OverlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"box"}));
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST_F(PhysicsTest, ScaleAppliesToEveryShape) {
    auto& box = Box("box", {0, 0, 0});
    box.transform().SetLocalScale({4, 1, 1});
    auto& sphere = Object("sphere", {0, 0, 10}).AddComponent<SphereCollider>();
    // Radius 0.5 * 3 = 1.5 along all axes, so the sphere reaches z = 11.5 although its own z scale
    // is 1.
    sphere.transform().SetLocalScale({1, 3, 1}); // the largest axis scales the radius
    auto& capsule = Object("capsule", {0, 0, 20}).AddComponent<CapsuleCollider>();
    // The scaled height is less than twice the radius, so no straight part is left. The point
    // (0.75, 0.75) off the centre in y and z is about 1.06 away, outside the sphere of radius 1
    // but inside its bounding box.
    capsule.transform().SetLocalScale({2, 0.5f, 1}); // height 2 * 0.5, radius 0.5 * 2: a sphere of 1

    EXPECT_EQ(Names(physics().OverlapSphere({1.9f, 0, 0}, 0.05f)), (std::vector<std::string>{"box"}));
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 11.4f}, 0.05f)), (std::vector<std::string>{"sphere"}));
    EXPECT_EQ(Names(physics().OverlapSphere({0.95f, 0, 20}, 0.01f)), (std::vector<std::string>{"capsule"}));
    EXPECT_TRUE(physics().OverlapSphere({0, 0.75f, 20.75f}, 0.01f).empty());
}

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderWithinReachAndMask) {
    Box("far", {0, 0, 10}, {2, 2, 2}, false, 9);
    Box("near", {0, 0, 5}, {2, 2, 2}, false, 10);
    Object("ball", {0, 0, 20}).AddComponent<SphereCollider>().SetRadius(1);
    Ray ray({0, 0, 0}, {0, 0, 1});

    // The near faces lie at z = 4, 9 and 19, half a size or a radius before each centre. A reach
    // equal to the distance still counts as a hit, and a masked collider does not block the ones
    // behind it.
    struct Case {
        const char* what;
        float maxDistance;
        LayerMask mask;
        const char* expected; // nullptr: no hit
        float distance;
    } cases[] = {
        {"nearest", Physics::kInfinity, LayerMask::Everything(), "near", 4},
        {"short of it", 3.9f, LayerMask::Everything(), nullptr, 0},
        {"just reaching", 4.0f, LayerMask::Everything(), "near", 4},
        {"masked past near", 100, LayerMask::Of(9), "far", 9},
        {"only the sphere's layer", 100, LayerMask::Of(0), "ball", 19},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = physics().Raycast(ray, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.expected != nullptr) << c.what;
        if (!got) {
            // A miss must leave the hit without a collider.
            EXPECT_EQ(hit.collider, nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(hit.collider->sceneObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        // The ray starts at the origin and runs along +z, so the hit point's z equals the
        // distance, and the normal points back towards the ray's start.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f) << c.what;
    }
}

// The ray starts inside the box, which spans -2 to 2, and must report neither its start nor the
// box's far wall, but go on to the capsule.
TEST_F(PhysicsTest, RaycastFromInsideAColliderSkipsIt) {
    Box("around", {0, 0, 0}, {4, 4, 4});
    auto& capsule = Object("capsule", {0, 0, 6}).AddComponent<CapsuleCollider>();
    capsule.SetDirection(2); // along the ray: the cap's tip at z = 5
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    // Across the capsule's side: radius 0.5 around the axis.
    ASSERT_TRUE(physics().Raycast(Ray({3, 0, 6.2f}, {-1, 0, 0}), hit));
    // From x = 3 to the side at x = 0.5. At z = 6.2 the ray meets the straight part, which runs
    // from z = 5.5 to 6.5, so the normal is exactly along x.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-4f);
}

TEST_F(PhysicsTest, DebugDrawOutlinesEveryCollider) {
    auto& box = Box("box", {1, 2, 3}, {2, 4, 6});
    auto& ball = Object("ball", {10, 0, 0}).AddComponent<SphereCollider>();
    std::vector<std::pair<Vector3, Vector3>> boxLines, ballLines;
    // Sorts lines by their start point: the ball's lie 0.5 from its centre, while the box's
    // corners are at least 8 away, so a limit of 2 parts them.
    world().DebugDraw([&](const Vector3& a, const Vector3& b, Color c) {
        (Vector3::Distance(a, ball.transform().position()) < 2 ? ballLines : boxLines).push_back({a, b});
        EXPECT_EQ(c, Color::green()) << "static colliders draw green";
    });
    // One line for each edge of a box.
    ASSERT_EQ(boxLines.size(), 12u);
    for (auto& [a, b] : boxLines)
        for (Vector3 p : {a, b}) {
            // Each end must be a corner, half the size from the centre on every axis: 1, 2 and 3.
            EXPECT_NEAR(std::fabs(p.x - 1), 1, 1e-5f);
            EXPECT_NEAR(std::fabs(p.y - 2), 2, 1e-5f);
            EXPECT_NEAR(std::fabs(p.z - 3), 3, 1e-5f);
        }
    // Without this the loop below would pass when nothing was drawn for the ball.
    ASSERT_FALSE(ballLines.empty());
    for (auto& [a, b] : ballLines)
        EXPECT_NEAR(Vector3::Distance(a, {10, 0, 0}), 0.5f, 1e-5f);
    (void)box;
}

TEST_F(PhysicsTest, QueriesSeeMoreMovesThanTheSceneRemembers) {
    // More moves than the scene's journal of recent changes holds: the world checks everything.
    const int n = static_cast<int>(Scene::kRecentTransformChanges) + 30;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < n; ++i)
        boxes.push_back(&Box("b" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}));
    Step();
    for (BoxCollider* b : boxes)
        b->transform().Translate({0, 0, 50}, Space::World);
    // The boxes stand at x = 0 to 2n - 2, and the query spans -1 to 2n + 1, so it covers the whole
    // row. The second query covers the row's old place, where a single missed move would show.
    EXPECT_EQ(physics()
                  .OverlapBox({static_cast<float>(n), 0, 50}, {static_cast<float>(n) + 1, 1, 1},
                              Quaternion::identity())
                  .size(),
              static_cast<size_t>(n));
    EXPECT_TRUE(physics()
                    .OverlapBox({static_cast<float>(n), 0, 0}, {static_cast<float>(n) + 1, 1, 1},
                                Quaternion::identity())
                    .empty());
}

// Colliders flung out of all reason (a huge, infinite or NaN position, as a faulty animation can give)
// neither corrupt the query tree when it is rebuilt nor hide the colliders where they belong.
TEST_F(PhysicsTest, CollidersAtHugeOrNaNPositionsLeaveTheQueriesWhole) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float far[] = {-1e30f, 1e30f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(i % 20), z = static_cast<float>(i / 20);
        if (i % 3 == 0) {
            // Every third box is flung out, 100 of the 300, and i / 3 steps through the five
            // values in turn. Odd i puts the value in y as well as x; z stays ordinary.
            float f = far[(i / 3) % std::size(far)];
            Box("far", {f, i % 2 ? f : 0.0f, z});
        } else {
            Box("near", {x, 0, z});
        }
    }
    for (int round = 0; round < 3; ++round) {
        // Spans x = -2.5 to 21.5 and z = -2 to 16, which takes in the whole field of near boxes (x
        // up to 19, z up to 14) and leaves 200 to find.
        auto found = physics().OverlapBox({9.5f, 0, 7}, {12, 1, 9}, Quaternion::identity());
        EXPECT_EQ(found.size(), 200u);
        // The count alone could hide a near box lost and a far one found in its place.
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                [](const Ref<Collider>& c) { return c->sceneObject().name() == "far"; }),
                  0);
        // Repeats the query after further frames, so the result must hold once the world has run
        // with these positions in it.
        Frames(1);
    }
}

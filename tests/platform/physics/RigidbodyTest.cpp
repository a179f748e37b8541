#include "PhysicsTestSupport.h"

using namespace platform;

namespace {
// A body floating free of gravity, so one step shows exactly what a force did.
Rigidbody& Floating(BoxCollider& c, float mass) {
    // Gravity would add about 0.196 to the downward speed in each 0.02 s step, and angular drag
    // would damp spin; both would blur the expected values.
    auto& rb = c.sceneObject().AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetMass(mass);
    return rb;
}
} // namespace

// With these numbers the x velocity becomes 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and
// 10 for VelocityChange. Mass counts in the first and third, step length in the first two.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheRulesSay) {
    const float dt = 0.02f, mass = 2.0f;
    Vector3 f{10, 0, -4};
    struct Case {
        ForceMode mode;
        Vector3 expected;
    } cases[] = {
        {ForceMode::Force, f * dt / mass},
        {ForceMode::Acceleration, f * dt},
        {ForceMode::Impulse, f / mass},
        {ForceMode::VelocityChange, f},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the scene and keep drifting, so each new one starts 5
        // further along. The fastest earlier one covers well under a unit, so they never touch.
        auto& rb = Floating(Box("b", {x += 5, 0, 0}), mass);
        rb.AddForce(f, c.mode);
        Step(dt);
        EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-5f) << static_cast<int>(c.mode);
        // No force is added before this step; one left over from the last would double the Force
        // result to 0.2.
        Step(dt);
        EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-5f) << "a force acts for one step only";
    }
}

TEST_F(PhysicsTest, GravityAndVelocityMoveTheTransform) {
    auto& rb = Box("b", {0, 10, 0}).sceneObject().AddComponent<Rigidbody>();
    rb.SetVelocity({1, 0, 0});
    for (int i = 0; i < 50; ++i)
        Step(0.02f);
    // Semi-implicit Euler: the velocity changes before the position, step by step.
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(rb.transform().position().x, 1.0f, 1e-4f);
    // The factors 1 to 50 sum to 1275, a drop of about 5.003. Moving before changing the velocity
    // would sum 0 to 49 and drop about 4.807, far outside the tolerance.
    EXPECT_NEAR(rb.transform().position().y, 10 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

    // Without gravity the fall neither speeds up nor stops: the speed already gained is kept.
    physics().SetGravity({0, 0, 0});
    Step(0.02f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    auto& rb = Floating(Box("k", {0, 0, 0}), 1);
    rb.SetIsKinematic(true);
    // Pushes made while kinematic must be dropped, not stored. An impulse of 100 on 1 kg kept
    // until the switch below would make the final velocity about 103 instead of 3.
    rb.AddForce({100, 0, 0}, ForceMode::Impulse);
    rb.AddExplosionForce(100, {-1, 0, 0}, 5);
    rb.transform().SetPosition({0, 2, 0});
    Step();
    EXPECT_EQ(rb.transform().position(), (Vector3{0, 2, 0}));

    rb.SetIsKinematic(false); // from here on forces act
    rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.velocity().x, 3, 1e-5f);
}

TEST_F(PhysicsTest, ExplosionForceFallsOffWithTheClosestPoint) {
    // The push is force * (1 - d / radius), where d runs from the blast to the nearest point of
    // the cube, whose near face is at x = -0.5. A blast at -2.5 has d = 2 and gives 5; one at -4.3
    // has d = 3.8 and still gives 0.5, though the cube's centre is out of reach.
    const float force = 10, radius = 4;
    // A 1 kg unit cube at the origin; the blast lies on the -x side at the given distance from its centre.
    struct Case {
        const char* what;
        float centreX;
        float expected; // velocity change along +x, impulse mode
    } cases[] = {
        {"inside the body", -0.25f, force},
        {"surface at half the radius", -2.5f, force / 2},
        {"surface at the radius", -4.5f, 0},
        {"beyond the radius", -6.0f, 0},
        {"centre beyond the radius, surface within", -4.3f, force * (1 - 3.8f / 4)},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the cubes, which share one position, from overlapping.
        engine.scenes().LoadSceneNow("test", nullptr);
        auto& rb = Floating(Box("b", {0, 0, 0}), 1);
        rb.AddExplosionForce(force, {c.centreX, 0, 0}, radius, 0, ForceMode::Impulse);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(rb.velocity().y, 0, 1e-5f) << c.what;
        EXPECT_NEAR(rb.angularVelocity().Magnitude(), 0, 1e-4f) << c.what << ": acts in line with the centre";
    }
}

TEST_F(PhysicsTest, ExplosionRadiusZeroAndUpwardsModifier) {
    auto& far = Floating(Box("far", {0, 0, 0}), 2);
    far.AddExplosionForce(6, {-100, 0, 0}, 0, 0, ForceMode::Impulse);
    // An impulse of 6 on 2 kg gives 3, undiminished although the surface is 99.5 away.
    EXPECT_NEAR(far.velocity().x, 3, 1e-4f) << "a radius of 0 reaches any distance at full force";

    auto& lifted = Floating(Box("lifted", {10, 0, 0}), 1);
    // Centre 2 to the left of the surface; lowered by 2 the push leans 45 degrees upwards.
    lifted.AddExplosionForce(10, {7.5f, 0.5f, 0}, 0, 2, ForceMode::VelocityChange);
    // The nearest point is (9.5, 0.5, 0) and the lowered centre (7.5, -1.5, 0), so the push points
    // along (2, 2, 0). Its length stays 10, about 7.07 on each axis: the modifier turns the push
    // without strengthening it.
    EXPECT_NEAR(lifted.velocity().x, lifted.velocity().y, 1e-4f);
    EXPECT_NEAR(lifted.velocity().Magnitude(), 10, 1e-3f);
}

TEST_F(PhysicsTest, ForceAtPositionTurnsTheBody) {
    auto& rb = Floating(Box("b", {0, 0, 0}), 1);
    rb.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    // The linear part does not depend on where the push lands: 1 / 1 kg = 1.
    EXPECT_NEAR(rb.velocity().z, 1, 1e-5f);
    // Impulse x r = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0); a unit cube's inertia is 1/6.
    EXPECT_NEAR(rb.angularVelocity().y, -3, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-5f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    // Gravity stays on here, so the frozen axis has to withstand both the fall and the upward
    // push.
    auto& rb = Box("b", {0, 5, 0}).sceneObject().AddComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
    rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_NEAR(rb.transform().position().y, 5, 1e-5f);
    EXPECT_NEAR(rb.transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().Magnitude(), 0, 1e-5f);
}

TEST_F(PhysicsTest, DragSlowsByTheStepFactor) {
    auto& rb = Floating(Box("b", {0, 0, 0}), 1);
    rb.SetDrag(5);
    rb.SetVelocity({10, 0, 0});
    Step(0.02f);
    // Dividing by 1.1 gives about 9.091; multiplying by 1 - 0.1 would give 9 and fail.
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 5 * 0.02f), 1e-3f);
}

TEST_F(PhysicsTest, ADynamicBodyCarriesItsChildColliders) {
    SceneObject& root = Object("root", {0, 5, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    SceneObject& part = Object("part", {3, 5, 0});
    // The root has no collider of its own. Parenting comes first, so the new sphere finds the body
    // above it as soon as it is added.
    part.transform().SetParent(&root.transform());
    auto& partCollider = part.AddComponent<SphereCollider>();
    EXPECT_EQ(partCollider.attachedRigidbody(), &rb);

    for (int i = 0; i < 25; ++i)
        Step(0.02f);
    float y = part.transform().position().y;
    // 25 steps drop the body by about 1.28, to roughly 3.72.
    EXPECT_LT(y, 4.0f);
    EXPECT_NEAR(part.transform().position().x, 3, 1e-3f);
    // The centre of mass sits in the sphere, so the body falls without turning.
    EXPECT_NEAR(rb.worldCenterOfMass().x, 3, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().Magnitude(), 0, 1e-4f);
    // Queries must find the sphere where the body carried it, not where it was created.
    auto found = physics().OverlapSphere({3, y, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->attachedRigidbody(), &rb);
}

TEST_F(PhysicsTest, ABodyLeavingTheWorldKeepsItsVelocity) {
    auto& rb = Floating(Box("b", {0, 0, 0}), 1);
    rb.SetVelocity({0, 0, 4});
    // Deactivating takes the body out of the world, so its velocity has to survive outside the
    // simulation until it is active again.
    rb.sceneObject().SetActive(false);
    EXPECT_EQ(world().bodyCount(), 0);
    rb.sceneObject().SetActive(true);
    Step();
    EXPECT_NEAR(rb.velocity().z, 4, 1e-5f);
    EXPECT_NEAR(rb.transform().position().z, 0.08f, 1e-5f);
}

TEST_F(PhysicsTest, ReparentingMovesAColliderToItsNewBody) {
    SceneObject& cart = Object("cart", {0, 5, 0});
    auto& rb = cart.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& crate = Box("crate", {4, 5, 0});
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);

    crate.transform().SetParent(&cart.transform());
    rb.SetVelocity({0, 0, 1});
    Step();
    // Attachment is checked after a step, not right after the parent change. The first step
    // already carries the crate: 2 * 0.02 = 0.04.
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    Step();
    EXPECT_NEAR(crate.transform().position().z, 0.04f, 1e-4f) << "it rides with the body for two steps";

    crate.transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    // Read once the crate is detached; the exact comparison after one more step shows that the
    // cart, still moving, no longer drags it along.
    float z = crate.transform().position().z;
    Step();
    EXPECT_EQ(crate.transform().position().z, z);
}

TEST_F(PhysicsTest, ABodysOnlyColliderKeepsItsTurnOnAChild) {
    // A 2 x 1 x 1 box on a child turned 90 degrees about z stands 2 high: it comes to rest with its centre
    // 1 above the ground, the body's object where it hangs from it.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& root = Object("root", {0, 3, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    SceneObject& plank = Object("plank", {0.5f, 3, 0});
    plank.transform().SetParent(&root.transform());
    plank.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    plank.AddComponent<BoxCollider>().SetSize({2, 1, 1});
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_NEAR(plank.transform().position().y, 1, 0.05f);
    EXPECT_NEAR(root.transform().position().y, 1, 0.05f);
    EXPECT_NEAR(plank.transform().position().x - root.transform().position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(rb.velocity().Magnitude(), 0, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(plank.transform().rotation(), Quaternion::Euler(0, 0, 90)), 0, 1);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneAndBothHearIt) {
    // The pusher sweeps 1.5 m into a resting crate, then jumps back to 0.4 m from it, less than the slack of
    // its loose bounds: the crate is shoved along, and the pair enters once and exits with the next step.
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& crate = Box("crate", {0, 0.5f, 0});
    crate.sceneObject().AddComponent<Rigidbody>();
    auto& pusher = Box("pusher", {-3, 0.5f, 0});
    Kinematic(pusher);
    Probe(crate);
    for (int i = 0; i < 60; ++i)
        Step(); // the crate settles
    calls.Clear();
    for (int i = 1; i <= 60; ++i) {
        pusher.transform().SetPosition({-3 + 4.0f * static_cast<float>(i) / 60, 0.5f, 0});
        Step();
    }
    EXPECT_GT(crate.transform().position().x, 1.4f) << "shoved along";
    pusher.transform().SetPosition({crate.transform().position().x - 1.4f, 0.5f, 0});
    Step(); // the step that starts 0.4 m apart ends the contact
    EXPECT_EQ(calls.calls(),
              (std::vector<std::string>{"crate collision-enter pusher", "crate collision-exit pusher"}));
}

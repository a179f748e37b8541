/*
 * Checks Physics as the handle through which callers reach the physics of one scene, taken from
 * the scene itself or from a component in it. Queries answer before a PhysicsWorld exists and do
 * not create one, while changing a setting does. Results are held as Refs, which read null once
 * their collider is destroyed. The last test covers the range of layers a LayerMask accepts.
 */
#include "PhysicsTestSupport.h"
#include <array>

using namespace platform;

TEST_F(PhysicsTest, QueriesOnASceneWithoutPhysicsAnswerEmptyAndMakeNothing) {
    Physics physics = Physics::Of(scene());
    RaycastHit hit;
    EXPECT_TRUE(physics.OverlapBox({0, 0, 0}, {1, 1, 1}).empty());
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1).empty());
    std::array<Ref<Collider>, 2> results;
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 1, results), 0);
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(physics.gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(9, 10));
    EXPECT_EQ(scene().FindSystem<PhysicsWorld>(), nullptr);

    // Settings make the world; its colliders come later and keep them.
    physics.SetGravity({0, -1, 0});
    ASSERT_NE(scene().FindSystem<PhysicsWorld>(), nullptr);
    Box("box", {0, 0, 0});
    // The handle was taken before there was a world, yet it now reads the world's value, so it
    // does not hold on to the earlier absence.
    EXPECT_EQ(physics.gravity(), (Vector3{0, -1, 0}));
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1).size(), 1u);
}

TEST_F(PhysicsTest, EachSceneAnswersForItsOwnColliders) {
    Scene other("other", -1);
    SceneObject& there = other.CreateObject("there");
    there.AddComponent<BoxCollider>();
    auto& here = Box("here", {0, 0, 0});

    auto mine = Physics::Of(here).OverlapSphere({0, 0, 0}, 1);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0], &here);
    // Both scenes have a box at the origin, so a shared world would return two colliders here.
    auto theirs = Physics::Of(other).OverlapSphere({0, 0, 0}, 1);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(&theirs[0]->sceneObject(), &there);
}

TEST_F(PhysicsTest, KeptResultsReadAbsentOnceTheirCollidersAreGone) {
    auto& a = Box("a", {0, 0, 0});
    Box("b", {0, 0, 0.5f});
    std::array<Ref<Collider>, 10> kept;
    ASSERT_EQ(physics().OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, kept), 2);
    auto list = physics().OverlapSphere({0, 0, 0}, 1);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));
    ASSERT_EQ(hit.collider, &a);

    scene().DestroyImmediate(a.sceneObject());
    // The slot stays in place and reads null, so callers who keep results must test each entry
    // before using it.
    EXPECT_EQ(kept[0], nullptr);
    EXPECT_EQ(kept[1]->sceneObject().name(), "b");
    EXPECT_EQ(kept[2], nullptr); // never filled
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST(LayerMask, LayersOutsideTheRangeGiveNoBits) {
    // Layers 0 to 31 map to the bits of a 32-bit mask; shifting by 32 or by -1 would be undefined
    // in C++, so those need their own answer.
    EXPECT_EQ(LayerMask::Of(31).bits(), 1u << 31);
    EXPECT_EQ(LayerMask::Of(32).bits(), 0u);
    EXPECT_EQ(LayerMask::Of(-1).bits(), 0u);
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));
}

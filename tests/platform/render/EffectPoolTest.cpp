/*
 * Plays one-shot particle effects through a pool and checks which objects it hands out again.
 * Burst builds the templates, the scene's pool spawns copies of them, and thirty frames let the
 * short bursts run out before a test looks at the counters or at the identity of the next spawn.
 * The later tests cover what the pool must not reuse, its cap, and that spawned copies leave the
 * state hash unchanged.
 */
#include "platform/render/EffectPool.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/StateHash.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A burst as the game's hit effects are: no loop, destroys its object when done; with a child effect of
// the given stop action when asked.
Template Burst(const char* name, bool withChild = false,
               ParticleStopAction childAction = ParticleStopAction::None) {
    // The flags are captured by value because the template keeps this function and runs it after
    // Burst has returned.
    return Template(name, [withChild, childAction](SceneObject& root) {
        auto& fx = root.AddComponent<ParticleEffect>();
        fx.duration = 0.1f;
        fx.emissionRate = 0;
        // With the emission rate at zero this burst is the effect's only source, so the tests can
        // expect exactly 8 particles.
        fx.bursts = {{0, 8}};
        fx.startLifetime = 0.2f;
        fx.stopAction = ParticleStopAction::Destroy;
        if (!withChild) return;
        SceneObject& child = root.scene().CreateObject("spark");
        child.transform().SetParent(&root.transform());
        auto& c = child.AddComponent<ParticleEffect>();
        c.bursts = {{0, 2}};
        c.emissionRate = 0;
        c.startLifetime = 0.2f;
        c.stopAction = childAction;
    });
}
} // namespace

class EffectPoolTest : public EngineTest {
protected:
    EffectPool& pool() { return EffectPool::Of(scene()); }
};

TEST_F(EffectPoolTest, AFinishedBurstIsPlacedScaledAndPlayedAgainByTheNextSpawn) {
    Template blood = Burst("blood");
    SceneObject& first = pool().Spawn(blood, {1, 2, 3}, Quaternion::identity());
    first.transform().SetLocalScale({5, 5, 5}); // as the game scales sparks on a death
    Frames(1);
    EXPECT_EQ(first.GetComponent<ParticleEffect>()->particleCount(), 8);
    // While it plays, a second spawn needs a copy of its own.
    SceneObject& second = pool().Spawn(blood, {0, 0, 0}, Quaternion::identity());
    EXPECT_NE(&second, &first);
    Frames(30); // both have finished: their objects wait, inactive
    // The stop action is Destroy, yet the object must live on: for a pooled copy the pool puts
    // deactivation in place of destruction.
    ASSERT_TRUE(first.IsAlive());
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(pool().made(), 2);
    EXPECT_EQ(pool().idle(), 2);

    // Position, rotation and the scale of 5 set above all differ from what a new copy would have,
    // so anything left over from the first use shows up in the comparison below.
    Quaternion turned = Quaternion::Euler(0, 90, 0);
    SceneObject& again = pool().Spawn(blood, {7, 0, -2}, turned);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeSelf());
    // Placed exactly as a fresh copy.
    SceneObject& fresh = blood.Instantiate(scene(), {7, 0, -2}, turned);
    EXPECT_EQ(again.transform().position(), fresh.transform().position());
    EXPECT_EQ(again.transform().rotation(), fresh.transform().rotation());
    EXPECT_EQ(again.transform().localScale(), fresh.transform().localScale());
    // The fresh copy came straight from the template, not through the pool, which is why made()
    // still reads 2 at the end.
    scene().DestroyImmediate(fresh);
    Frames(1);
    EXPECT_EQ(again.GetComponent<ParticleEffect>()->particleCount(), 8);
    EXPECT_EQ(pool().made(), 2);
}

TEST_F(EffectPoolTest, CopiesThatAreNoSingleSelfEndingEffectAreMadeEveryTime) {
    struct Case {
        const char* name;
        Template t;
    } cases[] = {
        {"no effect", Template("plain", [](SceneObject&) {})},
        {"a child destroys itself", Burst("two", true, ParticleStopAction::Destroy)},
    };
    for (Case& c : cases) {
        SceneObject& a = pool().Spawn(c.t, {}, Quaternion::identity());
        Frames(30);
        SceneObject& b = pool().Spawn(c.t, {}, Quaternion::identity());
        EXPECT_NE(&a, &b) << c.name;
    }
    // Four copies were spawned by now, but made() counts only those the pool can take back.
    EXPECT_EQ(pool().made(), 0);
    // A child that only stops is fine: the copy is reused.
    Template kept = Burst("kept", true, ParticleStopAction::None);
    SceneObject& a = pool().Spawn(kept, {}, Quaternion::identity());
    Frames(30);
    EXPECT_EQ(&pool().Spawn(kept, {}, Quaternion::identity()), &a);
}

TEST_F(EffectPoolTest, ACopyDestroyedOrTakenOverByAParentIsNotHandedOutAgain) {
    Template t = Burst("blast");
    Ref<SceneObject> gone = &pool().Spawn(t, {}, Quaternion::identity());
    Ref<SceneObject> held = &pool().Spawn(t, {}, Quaternion::identity());
    Frames(30);
    // Both finished copies are now unfit in different ways, one dead and one under a new parent,
    // so the next spawn has to produce a new object.
    scene().DestroyImmediate(*gone);
    SceneObject& holder = scene().CreateObject("holder");
    held->transform().SetParent(&holder.transform());
    SceneObject& next = pool().Spawn(t, {}, Quaternion::identity());
    EXPECT_NE(&next, held.Get());
    EXPECT_TRUE(next.activeSelf());
}

TEST_F(EffectPoolTest, SpawnedCopiesStayOutOfTheStateHash) {
    // The marker exists before the first hash is taken, so only the spawned effect could make the
    // two hashes differ.
    SceneObject& marker = scene().CreateObject("marker");
    uint64_t before = StateHash(scene());
    pool().Spawn(Burst("blood"), {1, 0, 0}, Quaternion::identity());
    Frames(3);
    EXPECT_EQ(StateHash(scene()), before);
    marker.transform().SetPosition({0, 1, 0}); // the hash still sees what counts
    EXPECT_NE(StateHash(scene()), before);
}

TEST_F(EffectPoolTest, ABurstOfBurstsBeyondTheCapCleansItselfUp) {
    Template t = Burst("blood");
    std::vector<Ref<SceneObject>> spawned;
    // No frame runs between the spawns, so no copy is finished in time to be reused and the last
    // two go past the cap.
    for (size_t i = 0; i < EffectPool::kMostCopies + 2; ++i)
        spawned.emplace_back(&pool().Spawn(t, {}, Quaternion::identity()));
    Frames(30);
    EXPECT_EQ(pool().made(), static_cast<int>(EffectPool::kMostCopies));
    EXPECT_EQ(pool().idle(), static_cast<int>(EffectPool::kMostCopies));
    EXPECT_TRUE(spawned.front());
    EXPECT_FALSE(spawned.back()); // made past the cap: gone once done
}

/*
 * Drives particle effects frame by frame and checks how many particles live, where they are and
 * what becomes of the object when the effect ends. A test adds the component, sets its fields
 * before the first frame and then advances time with Frames, where 60 frames make one second. Stop
 * actions, looping, the particle cap and child effects are read off the counts and flags after a
 * known number of frames. The seeded runs build engines of their own, so that they can be compared
 * with each other.
 */
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Template.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A hit effect as the game spawns them: one burst, no loop, cleans itself up.
Template HitEffect(ParticleStopAction action) {
    // The action is captured by value because the recipe runs at Instantiate, after this function
    // has returned.
    return Template("hit", [action](SceneObject& root) {
        auto& fx = root.AddComponent<ParticleEffect>();
        fx.duration = 0.5f;
        fx.emissionRate = 0;
        fx.bursts = {{0, 20}};
        fx.startLifetime = 0.3f;
        fx.startSpeed = ParticleRange(1, 3);
        fx.gravityModifier = 1;
        fx.stopAction = action;
    });
}
} // namespace

class ParticleEffectTest : public EngineTest {};

TEST_F(ParticleEffectTest, StopActionDestroyRemovesTheObjectAfterDurationPlusLifetime) {
    // Emits for 0.5 s; the last particles, born near 0.5 s, live 0.3 s more.
    Ref<SceneObject> fx = &Template("trail", [](SceneObject& root) {
                               auto& e = root.AddComponent<ParticleEffect>();
                               e.duration = 0.5f;
                               e.emissionRate = 60;
                               e.startLifetime = 0.3f;
                               e.stopAction = ParticleStopAction::Destroy;
                           }).Instantiate(scene(), {0, 1, 0}, {});
    Frames(33); // 0.55 s
    ASSERT_TRUE(fx);
    auto* e = fx->GetComponent<ParticleEffect>();
    // 0.55 s is past the 0.5 s cycle, so emission is over, but particles born after 0.25 s are
    // still within their 0.3 s life. The effect counts as playing until they are gone.
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->isPlaying());
    EXPECT_GT(e->particleCount(), 0);
    // 45 frames in all, short of the 0.5 + 0.3 = 0.8 s at which the last particles die. The 6
    // frames after that pass this point.
    Frames(12); // 0.75 s
    ASSERT_TRUE(fx);
    Frames(6); // 0.85 s
    // The Ref turns false once its object is destroyed, so it can still be asked here, where a
    // plain reference would dangle.
    EXPECT_FALSE(fx);

    // A burst effect goes when both its cycle and its particles are over.
    Ref<SceneObject> hit = &HitEffect(ParticleStopAction::Destroy).Instantiate(scene(), {}, {});
    // The burst is timed at 0, so one frame is enough to bring out all 20 particles.
    Frames(1);
    EXPECT_EQ(hit->GetComponent<ParticleEffect>()->particleCount(), 20);
    Frames(25); // 0.43 s: the particles died at 0.3 s but the cycle runs to 0.5 s
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetComponent<ParticleEffect>()->particleCount(), 0);
    Frames(6); // 0.53 s
    EXPECT_FALSE(hit);
}

TEST_F(ParticleEffectTest, StopActionsNoneAndDisable) {
    // Plain references will do here, since neither of these two actions destroys the object.
    SceneObject& kept = HitEffect(ParticleStopAction::None).Instantiate(scene(), {}, {});
    SceneObject& hidden = HitEffect(ParticleStopAction::Disable).Instantiate(scene(), {}, {});
    // One second, well past both the 0.5 s cycle and the 0.3 s life of the burst.
    Frames(60);
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_TRUE(kept.activeSelf());
    EXPECT_FALSE(kept.GetComponent<ParticleEffect>()->isPlaying());
    EXPECT_TRUE(hidden.IsAlive());
    EXPECT_FALSE(hidden.activeSelf());
    // Showing it again plays it again (play on awake).
    hidden.SetActive(true);
    Frames(1);
    EXPECT_EQ(hidden.GetComponent<ParticleEffect>()->particleCount(), 20);
}

TEST_F(ParticleEffectTest, LoopingEffectKeepsEmittingAndIsNeverDestroyed) {
    auto& fx = scene().CreateObject("smoke").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.duration = 0.5f;
    fx.emissionRate = 30;
    fx.bursts = {{0, 5}};
    fx.startLifetime = 0.9f;
    // A looping effect does not end by itself, so this action gets no occasion to run.
    fx.stopAction = ParticleStopAction::Destroy;
    Ref<ParticleEffect> ref = &fx;
    Frames(600); // 10 s: twenty cycles
    ASSERT_TRUE(ref);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(fx.isEmitting());
    // Alive: 0.9 s of rate (27) and the bursts of the last two cycles (the newest may be just due).
    EXPECT_GE(fx.particleCount(), 27 - 1 + 5);
    // A 0.9 s life spans at most two starts of a 0.5 s cycle, hence two bursts of 5; the extra 1
    // allows for a particle on the edge of a frame.
    EXPECT_LE(fx.particleCount(), 27 + 1 + 10);
    // The time is the position within the current cycle, so it stays below the duration even after
    // 10 s.
    EXPECT_LT(fx.time(), 0.5f);
}

TEST_F(ParticleEffectTest, RateBurstsAndTheCap) {
    auto& fx = scene().CreateObject("fx").AddComponent<ParticleEffect>();
    fx.duration = 2;
    fx.emissionRate = 30;
    fx.bursts = {{0.75f, 7}, {0.25f, 3}}; // any order
    fx.startLifetime = 10;
    Frames(30); // 0.5 s: 15 by rate, the burst at 0.25 s
    EXPECT_NEAR(fx.particleCount(), 15 + 3, 1);
    Frames(30);
    // At 1 s the rate has given 30 and both bursts are out, 3 + 7 = 10.
    EXPECT_NEAR(fx.particleCount(), 30 + 10, 1);
    // By 2 s there would be 60 by rate and 10 by bursts, and the 10 s life lets none die, so the
    // count must rest exactly at the cap.
    fx.maxParticles = 45;
    Frames(60);
    EXPECT_EQ(fx.particleCount(), 45);
}

TEST_F(ParticleEffectTest, StopWithAndWithoutClearingAndPauseByTimeScale) {
    auto& fx = scene().CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.emissionRate = 60;
    fx.startLifetime = 1;
    Frames(30);
    int alive = fx.particleCount();
    EXPECT_GT(alive, 25);

    // With a time scale of 0 the frames still run but no time passes for the effect: nothing is
    // emitted, moved or aged, so count and position must match exactly.
    engine.clock().SetTimeScale(0);
    Vector3 before = fx.particles()[0].position;
    Frames(30);
    EXPECT_EQ(fx.particleCount(), alive);
    EXPECT_EQ(fx.particles()[0].position, before);
    engine.clock().SetTimeScale(1);

    fx.Stop(); // emission stops, the live particles fly on and die
    // The two queries part here: playing ends with the call to Stop, while being alive lasts as
    // long as particles remain.
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(fx.IsAlive());
    Frames(1);
    EXPECT_EQ(fx.particleCount(), alive);
    // 61 frames since the stop outlast the 1 s life, so even the youngest particle is gone.
    Frames(60);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.IsAlive());

    fx.Play();
    Frames(30);
    EXPECT_GT(fx.particleCount(), 0);
    // Clearing drops the live particles within the call; no frame is needed before the count is 0.
    fx.Stop(ParticleStopBehaviour::StopEmittingAndClear);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayAndStopReachChildEffects) {
    SceneObject& root = scene().CreateObject("explosion");
    auto& fire = root.AddComponent<ParticleEffect>();
    auto& smoke = scene().CreateObject("smoke", &root.transform()).AddComponent<ParticleEffect>();
    for (ParticleEffect* e : {&fire, &smoke}) {
        // Set before the first frame, so that neither effect starts by itself and only the calls
        // below change their state.
        e->playOnAwake = false;
        e->loop = true;
    }
    Frames(1);
    EXPECT_FALSE(smoke.isPlaying());
    fire.Play();
    EXPECT_TRUE(smoke.isPlaying());
    fire.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    // Passing false limits the call to this effect, so the child stays stopped.
    fire.Play(false);
    EXPECT_TRUE(fire.isPlaying());
    EXPECT_FALSE(smoke.isPlaying());
}

TEST_F(ParticleEffectTest, LocalSpaceParticlesRideWithTheirObject) {
    SceneObject& o = scene().CreateObject("head");
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.simulationSpace = ParticleSpace::Local;
    fx.startSpeed = 0;
    // Without speed or radius the particle is born at the object's origin and stays there.
    fx.shapeRadius = 0;
    fx.bursts = {{0, 1}};
    fx.emissionRate = 0;
    fx.startLifetime = 5;
    Frames(1);
    ASSERT_EQ(fx.particleCount(), 1);
    // A local particle's position is stored relative to its object, so this move must leave the
    // stored value alone.
    o.transform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_EQ(fx.particles()[0].position, Vector3::zero()); // still at the object's origin
}

namespace {
// Runs a fresh engine with the seed and returns the positions of an effect's particles after a second.
std::vector<Vector3> RunEffect(uint64_t seed) {
    Engine e(Engine::Options{seed, false});
    e.scenes().LoadSceneNow("run", nullptr);
    auto& fx = e.activeScene().CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.emissionRate = 20;
    fx.startSpeed = ParticleRange(1, 4);
    fx.startLifetime = ParticleRange(0.5f, 3);
    fx.shape = ParticleShape::Cone;
    fx.shapeRadius = 0.5f;
    e.RunFrames(60);
    // The positions are copied out because the effect is gone once the local engine is destroyed.
    std::vector<Vector3> out;
    for (const Particle& p : fx.particles())
        out.push_back(p.position);
    return out;
}
} // namespace

TEST(ParticleDeterminism, SameSeedSameParticlesOtherSeedOtherParticles) {
    std::vector<Vector3> a = RunEffect(42), b = RunEffect(42), c = RunEffect(43);
    // Two empty lists would be equal as well, so the comparison below needs at least one particle
    // to mean something.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleEffectTest, ParticlesDoNotDrawFromTheGamesGenerator) {
    // Taken before the effect exists, so a draw made while creating it would show up as well as
    // one made while emitting.
    Random::State before = engine.random().GetState();
    auto& fx = scene().CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.emissionRate = 100;
    fx.startSpeed = ParticleRange(1, 4);
    Frames(30);
    // Particles must really have been emitted, or an unchanged generator would prove nothing.
    EXPECT_GT(fx.particleCount(), 0);
    Random::State after = engine.random().GetState();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before.s[i], after.s[i]);
}

/*
 * Checks that changing an effect's colour leaves the living particles as they were and tints the
 * ones emitted later.
 */
#include "shared/helpers/ParticleExtensions.h"
#include "support/EngineFixture.h"

using namespace platform;

class ParticleExtensionsTest : public EngineTest {};

TEST_F(ParticleExtensionsTest, ChangeColorTintsParticlesEmittedFromThenOn) {
    auto& fx = scene().CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.emissionRate = 60;
    // At 10 s no particle dies during the ten frames, so the growth in count equals the number
    // emitted after the change.
    fx.startLifetime = 10;
    Frames(5);
    int before = fx.particleCount();
    Keldo::Helpers::ParticleExtensions::ChangeColor(fx, Color::red());
    Frames(5);
    ASSERT_GT(fx.particleCount(), before);
    int red = 0;
    for (const Particle& p : fx.particles())
        red += p.color == Color::red();
    EXPECT_EQ(red, fx.particleCount() - before);
}

/*
 * Turns short rows of numbers into particle effect templates for the battle. Make writes one Burst
 * row per effect, and BurstTemplate wraps it in a Template that configures a ParticleEffect on the
 * new root. The effects share one course: a single burst at time zero, no loop, fading and
 * shrinking, then the end of the object. The rows differ in colour, count, motion, size and shape.
 */
#include "content/EffectRecipes.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"

namespace content {

using namespace platform;

namespace {
// Make fills this by position, and speed, lifetime and size share a type, so swapping two of them
// would still compile and change each effect.
struct Burst {
    const char* name;
    Color color;
    int count;
    ParticleRange speed, lifetime, size;
    // Positive values pull particles down, 0 lets them drift and negative ones make them rise, as
    // the smoke does.
    float gravity;
    ParticleShape shape = ParticleShape::Sphere;
};

Template BurstTemplate(const Burst& b) {
    // Copies b, because the rows passed in are temporaries that end with the statement in Make.
    return Template(b.name, [b](SceneObject& root) {
        ParticleEffect& p = root.AddComponent<ParticleEffect>();
        p.duration = 0.1f;
        p.loop = false;
        // With steady emission off, the burst below is the only source of particles.
        p.emissionRate = 0;
        p.bursts = {{0, b.count}};
        p.startSpeed = b.speed;
        p.startLifetime = b.lifetime;
        p.startSize = b.size;
        p.startColor = b.color;
        p.gravityModifier = b.gravity;
        p.shape = b.shape;
        p.fadeOut = true;
        p.endSizeFactor = 0.4f;
        // The cap follows the count, so a larger burst is not cut short.
        p.maxParticles = b.count;
        p.stopAction = ParticleStopAction::Destroy;
    });
}

} // namespace

BattleEffects BattleEffects::Make() {
    BattleEffects e;
    e.blood =
        BurstTemplate({"Blood", Color::FromHex(0xc0141e), 8, {1.5f, 3.0f}, {0.3f, 0.5f}, {0.08f, 0.14f}, 1});
    e.spark =
        BurstTemplate({"Sparks", Color::FromHex(0xffd23a), 10, {2, 4}, {0.2f, 0.4f}, {0.05f, 0.1f}, 0.5f});
    e.damage = BurstTemplate(
        {"Smoke", Color(0.35f, 0.35f, 0.35f, 0.8f), 6, {0.5f, 1}, {0.6f, 0.9f}, {0.3f, 0.5f}, -0.1f});
    // At speed 2 for 0.1 seconds a particle covers 0.2 units at most, which keeps the flash close
    // to the muzzle.
    e.gunFlash = BurstTemplate({"MuzzleFlash",
                                Color::FromHex(0xffe680),
                                4,
                                {1, 2},
                                {0.06f, 0.1f},
                                {0.12f, 0.2f},
                                0,
                                ParticleShape::Cone});
    e.gunFlash2 = BurstTemplate({"MuzzleFlash2",
                                 Color::FromHex(0xffb040),
                                 6,
                                 {1.5f, 3},
                                 {0.08f, 0.12f},
                                 {0.15f, 0.25f},
                                 0,
                                 ParticleShape::Cone});
    e.grenadeThrow = BurstTemplate({"ThrowPuff",
                                    Color(0.8f, 0.8f, 0.75f, 0.8f),
                                    5,
                                    {0.5f, 1},
                                    {0.2f, 0.3f},
                                    {0.1f, 0.2f},
                                    0,
                                    ParticleShape::Cone});
    e.spawnPuff =
        BurstTemplate({"SpawnPuff", Color(1, 1, 1, 0.8f), 10, {1, 2}, {0.3f, 0.5f}, {0.15f, 0.3f}, 0});
    e.levelUp =
        BurstTemplate({"LevelUp", Palette::GatePower, 12, {1, 2.5f}, {0.4f, 0.6f}, {0.1f, 0.2f}, -0.5f});
    e.towerDecal = BurstTemplate(
        {"Scorch", Color(0.12f, 0.1f, 0.08f, 0.9f), 3, {0.1f, 0.3f}, {0.8f, 1.2f}, {0.4f, 0.6f}, 0});
    e.towerDirt = BurstTemplate({"Dirt",
                                 Color::FromHex(0x8a6a3a),
                                 8,
                                 {1.5f, 3},
                                 {0.3f, 0.6f},
                                 {0.1f, 0.2f},
                                 1.2f,
                                 ParticleShape::Hemisphere});
    // The widest burst: speed 6 for 0.8 seconds carries a particle up to 4.8 units, before
    // gravity.
    e.towerExplosion =
        BurstTemplate({"Explosion", Color::FromHex(0xff8a1a), 30, {3, 6}, {0.4f, 0.8f}, {0.4f, 0.8f}, 0.3f});
    return e;
}

} // namespace content

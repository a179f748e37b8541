/*
 * Builds the templates for projectiles, bomb strikes and their blasts. The public functions fill
 * in small records of numbers, Shot and StrikeKind, and ShotTemplate and StrikeTemplate turn these
 * into templates whose builders assemble the object. Materials and nested templates, such as a
 * shot's blast, are made first and captured by value, so a builder does not depend on locals that
 * are gone by the time it runs. A projectile carries the blast template in its behaviour
 * component, which links the flight to the explosion.
 */
#include "content/ProjectileRecipes.h"
#include "content/Shapes.h"
#include "game/GameLayers.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/battlefield/EnvironmentObstacle.h"
#include "game/battlefield/GrenadeBehaviour.h"
#include "game/battlefield/RocketAmmo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

namespace {

// Emits its particles in one go: the rate is zero and the single burst at time 0 releases count of
// them. maxParticles equals count, so a larger burst needs no second setting. The caller can
// adjust the returned effect further, as the blast does with endSizeFactor.
ParticleEffect& Burst(SceneObject& o, Color color, int count, ParticleRange speed, ParticleRange life,
                      ParticleRange size, float gravity, ParticleShape shape = ParticleShape::Sphere) {
    ParticleEffect& p = o.AddComponent<ParticleEffect>();
    p.duration = 0.1f;
    p.emissionRate = 0;
    p.bursts = {{0, count}};
    p.startSpeed = speed;
    p.startLifetime = life;
    p.startSize = size;
    p.startColor = color;
    p.gravityModifier = gravity;
    p.shape = shape;
    p.fadeOut = true;
    p.maxParticles = count;
    return p;
}

// A blast: a fireball, a white flash that is over in a blink, dark smoke that rises, and thrown dirt. The
// root goes when its particles have died.
Template Explosion(const char* name, float size) {
    // Size scales speeds and particle sizes but not counts, lifetimes or gravity, so a big blast
    // is wider, not longer or denser. With size 2.4 the fire starts at 6 to 12 units a second and
    // still lives 0.25 to 0.5 seconds.
    return Template(name, [size](SceneObject& root) {
        Scene& s = root.scene();
        // The smoke lives longest, so it carries the removal of the whole blast.
        ParticleEffect& smoke =
            Burst(root, Color(0.25f, 0.24f, 0.22f, 0.75f), 10, {0.6f * size, 1.4f * size}, {0.7f, 1.1f},
                  {0.45f * size, 0.8f * size}, -0.15f, ParticleShape::Hemisphere);
        smoke.endSizeFactor = 1.8f;
        // Removes the root together with its child effects. Smoke lives at least 0.7 seconds,
        // while dirt ends by 0.6, fire by 0.5 and the flash by 0.1; a child that outlived the
        // smoke would be cut off.
        smoke.stopAction = ParticleStopAction::Destroy;
        SceneObject& fire = Shapes::Node(s, "Fire", &root.transform());
        Burst(fire, Color::FromHex(0xff8a1a), 24, {2.5f * size, 5 * size}, {0.25f, 0.5f},
              {0.35f * size, 0.7f * size}, -0.2f)
            .endSizeFactor = 0.3f;
        SceneObject& flash = Shapes::Node(s, "Flash", &root.transform());
        Burst(flash, Color(1, 0.97f, 0.85f, 1), 3, {0.1f, 0.3f}, {0.06f, 0.1f}, {1.6f * size, 2.2f * size}, 0)
            .endSizeFactor = 1.4f;
        SceneObject& dirt = Shapes::Node(s, "Dirt", &root.transform());
        Burst(dirt, Color::FromHex(0x7a5a32), 10, {3 * size, 5 * size}, {0.35f, 0.6f},
              {0.08f * size, 0.16f * size}, 1.5f, ParticleShape::Hemisphere);
    });
}

// A smoke trail behind a flying body, left in the world as it moves.
void Trail(SceneObject& body, Color color, float rate, float size) {
    SceneObject& o = Shapes::Node(body.scene(), "Trail", &body.transform());
    ParticleEffect& p = o.AddComponent<ParticleEffect>();
    p.loop = true;
    p.duration = 1;
    p.emissionRate = rate;
    p.startSpeed = {0.05f, 0.3f};
    p.startLifetime = {0.25f, 0.45f};
    p.startSize = {0.6f * size, size};
    p.startColor = color;
    p.shapeRadius = 0.03f;
    p.fadeOut = true;
    p.endSizeFactor = 2.2f;
    // Room for the particles alive at once: none lives longer than 0.45 seconds, so rate * 0.5 is
    // enough, and 4 are spare. At a rate of 80 up to 36 are alive and the limit is 44.
    p.maxParticles = static_cast<int>(rate * 0.5f) + 4;
    // In local space the puffs would move along with the body and no trail would be left behind.
    p.simulationSpace = ParticleSpace::World;
}

// Three path curves of one shape: flat at their keys, so a straight flight stays on its line whatever values
// the launch writes, and an arc rises and dives smoothly.
void Path(RocketAmmo& r, bool straight) {
    // The z curve is the same in both cases and runs from 0 to 1. What differs is Y and X: on a
    // straight path they also run from 0 to 1, while on an arc they peak at 0.45 and 0.5 and are
    // back at 0 at the end.
    if (straight) {
        r.movementCurvez = AnimationCurve({{0, 0}, {1, 1}});
        r.movementCurveY = AnimationCurve({{0, 0}, {1, 1}});
        r.movementCurveX = AnimationCurve({{0, 0}, {1, 1}});
    } else {
        r.movementCurvez = AnimationCurve({{0, 0}, {1, 1}});
        r.movementCurveY = AnimationCurve({{0, 0}, {0.45f, 1}, {1, 0}});
        r.movementCurveX = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    }
}

// Numbers for one kind of projectile. The builder keeps a copy of this record, but name is only a
// pointer, so it must point to text that outlives the template, such as a literal. straight
// chooses the path curves and also sets constantMove; blast is the size given to Explosion,
// separate from range.
struct Shot {
    const char* name;
    PK kind;
    Color color;
    Vector3 size;
    bool straight, apc;
    float range, blast, trailRate, trailSize;
};

// Side is the shooter's side: it is turned into the opponents' mask for whatIsEnemy, so passing
// the target's side would make shots hit their own.
Template ShotTemplate(const Shot& shot, bool side) {
    MaterialRef body = Material::Create(shot.name, shot.color);
    Template blast = Explosion("ShotBlast", shot.blast);
    return Template(shot.name, [shot, side, body, blast](SceneObject& root) {
        Scene& s = root.scene();
        // Set before the children are made, because Shapes::Node copies the parent's layer at
        // creation. Moved further down, the body and the trail would keep the old layer.
        root.SetLayer(GameLayers::Debris);
        // The body lies along +z, the way the shot faces.
        Shapes::Mesh(s, "Body", shot.kind, body, &root.transform(), {}, shot.size,
                     Quaternion::Euler(90, 0, 0));
        Trail(root, Color(0.8f, 0.8f, 0.78f, 0.7f), shot.trailRate, shot.trailSize);
        RocketAmmo& r = root.AddComponent<RocketAmmo>();
        Path(r, shot.straight);
        r.constantMove = shot.straight;
        r.ApcAmmo = shot.apc;
        r.range = shot.range;
        r.whatIsEnemy = GameLayers::OpponentsOf(side);
        r.ExplosionParticle = blast;
    });
}

// A bomb strike: a kinematic trigger volume over the area (which does the hitting), a marker on the
// ground (its first child), and the bombs it drops.
struct StrikeKind {
    const char* name;
    Color marker;
    int bombIndex;
    float bombDamage;
    int spawnCount;
    bool centerSpawn, artillery;
    Vector2 area;
};

Template StrikeTemplate(const StrikeKind& k) {
    // The marker colours have an alpha of 0.3 to 0.35, so the material goes into the transparent
    // queue to let the ground show through.
    MaterialRef mark =
        Material::Create(std::string(k.name) + "Marker", k.marker, Material::kTransparentQueue);
    mark->unlit = true;
    MaterialRef shell = Material::Create("Bomb", Color::FromHex(0x2e3228));
    MaterialRef fin = Material::Create("BombFin", Color::FromHex(0xb02a1e));
    Template blast = Strikes::Blast(2.4f);
    Template bombTemplate("Bomb", [shell, fin](SceneObject& root) {
        Scene& s = root.scene();
        root.SetLayer(GameLayers::Debris);
        Shapes::Mesh(s, "Shell", PK::Capsule, shell, &root.transform(), {}, {0.35f, 0.45f, 0.35f});
        Shapes::Mesh(s, "Fins", PK::Box, fin, &root.transform(), {0, 0.45f, 0}, {0.4f, 0.12f, 0.4f});
        Trail(root, Color(0.9f, 0.9f, 0.88f, 0.55f), 40, 0.25f);
        // Unlike the strike's own body below, the bomb's is not made kinematic, so physics moves
        // it.
        Rigidbody& rb = root.AddComponent<Rigidbody>();
        rb.SetMass(0.5f);
        root.AddComponent<SphereCollider>().SetRadius(0.3f);
        root.AddComponent<BombControl>();
    });
    return Template(k.name, [k, mark, blast, bombTemplate](SceneObject& root) {
        Scene& s = root.scene();
        Rigidbody& rb = root.AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
        BoxCollider& volume = root.AddComponent<BoxCollider>();
        // The area's y is its depth along z. Centred at 0.6 with a height of 1.2, the volume
        // stands on the ground.
        volume.SetSize({k.area.x, 1.2f, k.area.y});
        volume.SetCenter({0, 0.6f, 0});
        volume.SetIsTrigger(true);
        // Must stay the first child made under the root, since the marker is found by that place.
        Shapes::Mesh(s, "Marker", PK::Cylinder, mark, &root.transform(), {0, 0.03f, 0},
                     {k.area.x, 0.02f, k.area.y})
            .castShadows = false;
        BombBehaviour& b = root.AddComponent<BombBehaviour>();
        b.BombExplosionTemplate = blast;
        b.BombTemplate = bombTemplate;
        b.PlayerLayer = GameLayers::MaskOfSide(true);
        b.EnemyLayer = GameLayers::MaskOfSide(false);
        b.bombIndex = k.bombIndex;
        b.bombDamage = k.bombDamage;
        b.spawnCount = k.spawnCount;
        b.centerSpawn = k.centerSpawn;
        b.artilleryStrike = k.artillery;
        b.squareSize = k.area;
        // Only artillery also counts as an obstacle of the level; the player's skills go without
        // this component.
        if (k.artillery) root.AddComponent<EnvironmentObstacle>();
    });
}

} // namespace

// The initialisers below name their fields, which the language requires to stay in the order Shot
// declares them.
ProjectileTemplates ProjectileTemplates::Make(bool side) {
    ProjectileTemplates t;
    // Rockets arc and dive onto the target's ground point; shells fly straight.
    t.rocket = ShotTemplate({.name = "Rocket",
                             .kind = PK::Cylinder,
                             .color = Color::FromHex(0x555a60),
                             .size = {0.22f, 0.5f, 0.22f},
                             .straight = false,
                             .apc = false,
                             .range = 2.5f,
                             .blast = 1.0f,
                             .trailRate = 80,
                             .trailSize = 0.4f},
                            side);
    t.tankShell = ShotTemplate({.name = "TankShell",
                                .kind = PK::Capsule,
                                .color = Color::FromHex(0x3a3a30),
                                .size = {0.18f, 0.18f, 0.18f},
                                .straight = true,
                                .apc = false,
                                .range = 2.0f,
                                .blast = 1.1f,
                                .trailRate = 60,
                                .trailSize = 0.32f},
                               side);
    t.apcShot = ShotTemplate({.name = "ApcShot",
                              .kind = PK::Sphere,
                              .color = Color::FromHex(0xffd040),
                              .size = {0.12f, 0.12f, 0.12f},
                              .straight = true,
                              .apc = true,
                              .range = 1.5f,
                              .blast = 0.5f,
                              .trailRate = 90,
                              .trailSize = 0.14f},
                             side);
    MaterialRef body = Material::Create("Grenade", Color::FromHex(0x3e5a2a));
    Template blast = Explosion("GrenadeBlast", 2.4f); // shown at a third of its size
    // The grenade is built by hand because it uses GrenadeBehaviour instead of RocketAmmo and its
    // path curves.
    t.grenade = Template("Grenade", [side, body, blast](SceneObject& root) {
        root.SetLayer(GameLayers::Debris);
        Shapes::Mesh(root.scene(), "Body", PK::Sphere, body, &root.transform(), {}, {0.16f, 0.16f, 0.16f});
        Trail(root, Color(0.75f, 0.75f, 0.7f, 0.5f), 30, 0.12f);
        auto& g = root.AddComponent<Skill::GrenadeBehaviour>();
        g.BombExplosion = blast;
        g.range = 2.2f;
        g.whatIsEnemy = GameLayers::OpponentsOf(side);
    });
    return t;
}

namespace Strikes {

// The position in this list is the skill index, which is not the bombIndex: the gas strike is at 1
// here but has bombIndex 2. It drops 3 bombs with a damage of 20 over 5 by 5, the bombardment 4
// over 6 by 5.
std::vector<Template> Skills() {
    return {StrikeTemplate({"Bombardment", Color(1, 0.2f, 0.15f, 0.35f), 0, 0, 4, false, false, {6, 5}}),
            StrikeTemplate({"GasStrike", Color(0.5f, 1, 0.3f, 0.35f), 2, 20, 3, true, false, {5, 5}})};
}

Template Artillery() {
    return StrikeTemplate(
        {"ArtilleryStrike", Color(1, 0.5f, 0.1f, 0.3f), 0, 0, 3, false, true, {2.5f, 2.5f}});
}

Template Blast(float size) {
    return Explosion("Explosion", size);
}

} // namespace Strikes

} // namespace content

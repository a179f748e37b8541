/*
 * Builds a level's obstacles and the grass beside its lane. BuildObstacles makes one manager
 * object, copies the layout's choices into it, and hands it templates for the mine field and the
 * artillery as well as finished holders for the river and the bridge. The builders for those
 * stretches pair visible boxes with separate trigger bands, and the components on the bands mark
 * what a soldier has walked into. BuildGrass stands apart from all this and needs only the lane's
 * length.
 */
#include "content/ObstacleRecipes.h"
#include "content/Palette.h"
#include "content/ProjectileRecipes.h"
#include "content/Shapes.h"
#include "game/battlefield/BridgePassedTrigger.h"
#include "game/battlefield/EnvironmentObstacle.h"
#include "game/battlefield/GrassRandomizer.h"
#include "game/battlefield/ObstacleManager.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include <cmath>

namespace content {

using namespace platform;
using PK = PrimitiveKind;

namespace {

// Width of the trigger bands, centred on x = 0, so they reach from -7 to 7; the grass below starts
// outside that.
constexpr float kLaneWidth = 14;

// A trigger box across the lane at a local z, as deep as given.
BoxCollider& Band(SceneObject& o, float depth) {
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.SetSize({kLaneWidth, 2, depth});
    box.SetCenter({0, 1, 0});
    box.SetIsTrigger(true);
    return box;
}

// Sets the world position, unlike Shapes::Node, which sets a local pose. A trigger nested under a
// stretch already placed at z can therefore be given the same z without the two adding up.
SceneObject& Stretch(Scene& s, const char* name, float z, Transform* parent) {
    SceneObject& o = s.CreateObject(name, parent);
    o.transform().SetPosition({0, 0, z});
    return o;
}

// River: water across the lane with low banks; wading soldiers slow down.
void River(Scene& s, SceneObject& holder, float z) {
    MaterialRef water = Material::Create("River", Palette::Water);
    MaterialRef bank = Material::Create("RiverBank", Palette::GrassDark);
    SceneObject& with = Stretch(s, "River", z, &holder.transform());
    const float d = 2 * ObstacleLayout::kRiverHalfDepth;
    Shapes::Mesh(s, "Water", PK::Box, water, &with.transform(), {0, 0.015f, 0}, {60, 0.02f, d - 0.4f})
        .castShadows = false;
    // A bank is 0.3 deep around d / 2 - 0.1, so it laps 0.05 over the water's edge at d / 2 - 0.2.
    // Its top at 0.04 lies above the water's at 0.025, which keeps the two surfaces from
    // flickering where they overlap.
    for (float side : {-1.0f, 1.0f})
        Shapes::Mesh(s, "Bank", PK::Box, bank, &with.transform(), {0, 0.02f, side * (d / 2 - 0.1f)},
                     {60, 0.04f, 0.3f})
            .castShadows = false;
    SceneObject& trigger = Stretch(s, "RiverTrigger", z, &with.transform());
    Band(trigger, d - 0.4f);
    trigger.AddComponent<EnvironmentObstacle>().obstacleType = ObstacleType::River;
    // The holder's second child, after the river itself: an empty node at the same z for the plain
    // stretch.
    Stretch(s, "Dry", z, &holder.transform());
}

// Bridge: a gorge of water across the lane with a narrow bridge in the middle; soldiers steer onto it at the
// entry bands and walk back out to their lanes after the end bands.
void Bridge(Scene& s, SceneObject& holder, float z) {
    MaterialRef water = Material::Create("Gorge", Color::FromHex(0x2f6fb5));
    MaterialRef wood = Material::Create("Bridge", Palette::Bridge);
    MaterialRef rail = Material::Create("Rail", Color::FromHex(0x603e1e));
    SceneObject& with = Stretch(s, "Bridge", z, &holder.transform());
    Shapes::Mesh(s, "Water", PK::Box, water, &with.transform(), {0, 0.015f, 0}, {60, 0.02f, 5}).castShadows =
        false;
    // The deck ends at 3.3 on either side, 0.8 past the water's edge at 2.5. Its top is at 0.12 +
    // 0.08 = 0.2, exactly where the rails begin (0.5 - 0.3).
    Shapes::Mesh(s, "Deck", PK::Box, wood, &with.transform(), {0, 0.12f, 0}, {2.2f, 0.16f, 6.6f});
    for (float x : {-1.15f, 1.15f})
        Shapes::Mesh(s, "Rail", PK::Box, rail, &with.transform(), {x, 0.5f, 0}, {0.12f, 0.6f, 6.6f});
    // Centre of a band 0.6 deep whose outer edge falls on kBridgeHalfDepth.
    const float entry = ObstacleLayout::kBridgeHalfDepth - 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& e = Stretch(s, "BridgeEntry", z + side * entry, &with.transform());
        Band(e, 0.6f);
        e.AddComponent<EnvironmentObstacle>().obstacleType = ObstacleType::Bridge;
        // The end band covers 2.7 to 3.3 from the middle, the last piece of the deck. Both ends of
        // the bridge get an entry and an end band.
        SceneObject& end = Stretch(s, "BridgeEnd", z + side * 3.0f, &with.transform());
        Band(end, 0.6f);
        end.AddComponent<BridgePassedTrigger>();
    }
    Stretch(s, "NoBridge", z, &holder.transform());
}

// One mine field: a square of four mines that pop up when stepped on and explode half a second later.
Template MineField() {
    MaterialRef casing = Material::Create("Mine", Color::FromHex(0x3d3f36));
    MaterialRef fuse = Material::Create("MineFuse", Color::FromHex(0xd8261c));
    fuse->unlit = true;
    // Made once and captured by value, because the builder can run after this function has
    // returned.
    Template blast = Strikes::Blast(1.2f);
    return Template("MineField", [casing, fuse, blast](SceneObject& root) {
        Scene& s = root.scene();
        // One trigger spans the whole square, so a soldier sets foot in the field rather than on a
        // single mine.
        BoxCollider& box = root.AddComponent<BoxCollider>();
        const float d = 2 * ObstacleLayout::kMineHalfDepth;
        box.SetSize({d, 2, d});
        box.SetCenter({0, 1, 0});
        box.SetIsTrigger(true);
        root.AddComponent<AnimController>().SetController("mines");
        root.AddComponent<EnvironmentObstacle>().Explosion = blast;
        // The mines are the field's children, in the order they blow.
        for (Vector3 at : {Vector3{-0.8f, 0, -0.8f}, Vector3{0.8f, 0, -0.7f}, Vector3{-0.7f, 0, 0.8f},
                           Vector3{0.8f, 0, 0.8f}}) {
            MeshRenderer& mine =
                Shapes::Mesh(s, "Mine", PK::Cylinder, casing, &root.transform(), at, {0.5f, 0.08f, 0.5f});
            Shapes::Add(mine.sceneObject(), "Fuse", PK::Sphere, fuse, {0, 0.06f, 0}, {0.12f, 0.08f, 0.12f});
        }
    });
}

} // namespace

void BuildObstacles(Scene& s, const LevelLayout& layout, SceneObject& playerSoldiers) {
    const ObstacleLayout& o = layout.obstacles;
    SceneObject& managerObject = s.CreateObject("ObstacleManager");
    ObstacleManager& m = managerObject.AddComponent<ObstacleManager>();
    m.playerSoldiers = playerSoldiers;
    // An empty mine list or an unset optional gives false, and riverP or bridgeP then keeps its
    // default because the matching block below is skipped.
    m.mines = !o.mines.empty();
    m.river = o.river.has_value();
    m.bridge = o.bridge.has_value();
    m.artileryStrike = o.artillery;
    m.mineTemplate = MineField();
    m.artileryTemplate = Strikes::Artillery();
    SceneObject& points = s.CreateObject("MinePoses", &managerObject.transform());
    for (Vector3 p : o.mines)
        s.CreateObject("MinePose", &points.transform()).transform().SetPosition(p);
    m.mineExpoPoses = points;
    if (o.river) {
        SceneObject& holder = s.CreateObject("RiverP", &managerObject.transform());
        River(s, holder, *o.river);
        m.riverP = holder;
    }
    if (o.bridge) {
        SceneObject& holder = s.CreateObject("BridgeP", &managerObject.transform());
        Bridge(s, holder, *o.bridge);
        m.bridgeP = holder;
    }
}

void BuildGrass(Scene& s, const LevelLayout& layout) {
    MaterialRef blade = Material::Create("GrassTuft", Palette::GrassDark);
    MaterialRef light = Material::Create("GrassTuftLight", Color::FromHex(0x92bb68));
    SceneObject& field = s.CreateObject("Grass");
    // A fixed scatter (no draws from the battle's generator), both sides of the lane.
    const int rows = static_cast<int>(layout.laneLength / 2.5f) + 8;
    // Four tufts to a row: a lane of 100 gives 40 + 8 = 48 rows, so 192 tufts.
    for (int i = 0; i < rows * 4; ++i) {
        // Fractional parts of multiples of 0.618034 and 0.414214 spread evenly without a visible
        // grid, and come out the same on each run. On a lane of 100, i = 1 gives u = 0.618, x =
        // 7.6 + 9 * 0.414 = 11.3 and z = -8 + 116 * 0.618 = 63.7.
        float u = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        float x = side * (7.6f + 9.0f * std::fmod(static_cast<float>(i) * 0.414214f, 1.0f));
        float z = -8 + (layout.laneLength + 16) * u;
        SceneObject& tuft = Shapes::Node(s, "Tuft", &field.transform(), {x, 0, z});
        const MaterialRef& m = (i % 3 == 0) ? light : blade;
        Shapes::Add(tuft, "Blade", PK::Cone, m, {0, 0.25f, 0}, {0.25f, 0.5f, 0.25f});
        Shapes::Add(tuft, "Blade", PK::Cone, m, {0.18f, 0.18f, 0.05f}, {0.18f, 0.36f, 0.18f},
                    Quaternion::Euler(0, 0, -18));
    }
    GrassRandomizer& g = field.AddComponent<GrassRandomizer>();
    g.min_Value = 0.7f;
    g.max_Value = 1.4f;
}

} // namespace content

/*
 * Builds one fixed scene that puts the engine's drawing features side by side. BuildShowroomScene
 * sets up the camera first, then calls the helpers, which place their objects by hard-coded
 * coordinates in one shared world: the lane runs along z, with the player's side at low z facing
 * +z and the enemy's at high z facing -z. The solid pieces go through Part, the labels, bars and
 * screen widgets through UiBuild. The soldiers must be instantiated before their health bars,
 * since a bar hangs on a soldier's transform.
 */
#include "content/ShowroomScene.h"
#include "content/CameraBuild.h"
#include "content/Palette.h"
#include "content/SoldierTemplate.h"
#include "content/UiBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "shared/helpers/NumberExtensions.h"

namespace content {

using namespace platform;

namespace {
// Asks for the material by the part's name and colour, so a caller that needs a special setting
// changes it on the returned renderer afterwards, as Gate does for its pane. A null parent leaves
// the position in world space.
MeshRenderer& Part(Scene& s, const char* name, PrimitiveKind k, Color c, Transform* parent, Vector3 pos,
                   Vector3 scale, Quaternion rot = {}) {
    return Primitives::Create(s, name, k, Material::Create(name, c), parent, pos, scale, rot);
}

SceneObject& Tank(Scene& s, Color side, Vector3 at) {
    SceneObject& root = s.CreateObject("Tank");
    // Half a turn about y makes the tank's local +z, where the barrel points, face -z in the
    // world, towards the player's side.
    root.transform().SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
    Transform* t = &root.transform();
    Part(s, "Hull", PrimitiveKind::Box, side, t, {0, 0.35f, 0}, {1.5f, 0.5f, 2.1f});
    Part(s, "TrackL", PrimitiveKind::Box, Palette::Gun, t, {-0.8f, 0.22f, 0}, {0.3f, 0.44f, 2.2f});
    Part(s, "TrackR", PrimitiveKind::Box, Palette::Gun, t, {0.8f, 0.22f, 0}, {0.3f, 0.44f, 2.2f});
    Part(s, "Turret", PrimitiveKind::Cylinder, side * Color(0.85f, 0.85f, 0.85f), t, {0, 0.75f, -0.1f},
         {0.9f, 0.17f, 0.9f});
    // A cylinder stands along y, so a quarter turn about x lays it along z. With a half length of
    // 0.5 around z = 0.75 the barrel reaches from 0.25, inside the turret, to 1.25.
    Part(s, "Barrel", PrimitiveKind::Cylinder, Palette::Gun, t, {0, 0.78f, 0.75f}, {0.13f, 0.5f, 0.13f},
         Quaternion::Euler(90, 0, 0));
    return root;
}

// The slabs are stacked so that no two overlapping tops share a height, which would make them
// flicker: the lane's top is at 0.02, the trench's and river's at 0.05 and the bridge's at 0.20.
// The scene stands its units, gate and towers at y = 0.05 to match. The bridge is 3.0 deep over a
// 2.2 river, so it rests 0.4 on each bank.
void Ground(Scene& s) {
    Part(s, "Ground", PrimitiveKind::Plane, Palette::Grass, nullptr, {0, 0, 12}, {3, 1, 5});
    Part(s, "Lane", PrimitiveKind::Box, Palette::Sand, nullptr, {0, 0.01f, 12}, {12, 0.02f, 46});
    Part(s, "Trench", PrimitiveKind::Box, Palette::Trench, nullptr, {0, 0.03f, 9}, {11, 0.04f, 1.4f});
    Part(s, "River", PrimitiveKind::Box, Palette::Water, nullptr, {0, 0.03f, 15}, {16, 0.04f, 2.2f});
    Part(s, "Bridge", PrimitiveKind::Box, Palette::Bridge, nullptr, {0, 0.12f, 15}, {2.6f, 0.16f, 3.0f});
}

void Gate(Scene& s, Vector3 at, Color color, const char* label) {
    SceneObject& gate = s.CreateObject("Gate");
    gate.SetTag("Multiplier");
    gate.transform().SetPosition(at);
    Transform* t = &gate.transform();
    Part(s, "PostL", PrimitiveKind::Box, color, t, {-1.1f, 0.8f, 0}, {0.25f, 1.6f, 0.25f});
    Part(s, "PostR", PrimitiveKind::Box, color, t, {1.1f, 0.8f, 0}, {0.25f, 1.6f, 0.25f});
    Part(s, "Beam", PrimitiveKind::Box, color, t, {0, 1.7f, 0}, {2.5f, 0.3f, 0.25f});
    // The pane takes the gate's colour at 35% opacity. It also needs the transparent queue below,
    // so that it is drawn after the solid objects seen through it.
    MeshRenderer& pane = Part(s, "Pane", PrimitiveKind::Box, Color(color.r, color.g, color.b, 0.35f), t,
                              {0, 0.8f, 0}, {2.0f, 1.6f, 0.05f});
    pane.sharedMaterial()->renderQueue = Material::kTransparentQueue;
    // One box on the root covers the whole opening. Its centre at y = 1 with height 2 puts its
    // bottom at the gate's foot, and as a trigger it reports a passing body without stopping it.
    BoxCollider& box = gate.AddComponent<BoxCollider>();
    box.SetSize({2.5f, 2.0f, 0.5f});
    box.SetCenter({0, 1, 0});
    box.SetIsTrigger(true);
    // The beam's front face is at z = -0.125 (half of 0.25), so the label at -0.2 floats just
    // before it on the side the player's units come from.
    Canvas& c = UiBuild::WorldCanvas(s, "GateLabel", t, {0, 1.7f, -0.2f}, {2.4f, 0.8f});
    UiBuild::Text(s, "Value", c.transform(), {0.5f, 0.5f}, {0, 0}, {2.4f, 0.8f}, label, 0.6f);
}

// Stacks its parts upwards from the foot. Cylinders are two units tall at scale 1, so the base
// with y scale 1.5 around y = 1.5 fills 0 to 3, and the top with 0.2 around 3.2 fills 3.0 to 3.4.
// The banner at z = -1.12 sits at the base's radius of 1.1, so that it shows on the wall facing
// -z.
void Tower(Scene& s, Color side, Vector3 at) {
    SceneObject& tower = s.CreateObject("Tower");
    tower.SetTag("Tower");
    tower.transform().SetPosition(at);
    Transform* t = &tower.transform();
    Part(s, "Base", PrimitiveKind::Cylinder, Color::FromHex(0x9a9a9a), t, {0, 1.5f, 0}, {2.2f, 1.5f, 2.2f});
    Part(s, "Top", PrimitiveKind::Cylinder, Color::FromHex(0xb5b5b5), t, {0, 3.2f, 0}, {2.6f, 0.2f, 2.6f});
    Part(s, "Tent", PrimitiveKind::Cone, side, t, {0, 3.8f, 0}, {2.4f, 1.2f, 2.4f});
    Part(s, "Pole", PrimitiveKind::Cylinder, Palette::Gun, t, {0, 4.9f, 0}, {0.06f, 0.6f, 0.06f});
    Part(s, "Flag", PrimitiveKind::Box, side, t, {0.35f, 5.25f, 0}, {0.7f, 0.4f, 0.03f});
    Part(s, "Banner", PrimitiveKind::Box, side, t, {0, 1.8f, -1.12f}, {0.8f, 1.4f, 0.05f});
}

// A health bar in the world over an object: dark back, coloured fill.
void HealthBar(Scene& s, Transform& over, float height, float fill, Color color) {
    Canvas& c = UiBuild::WorldCanvas(s, "HealthBar", &over, {0, height, 0}, {1.0f, 0.16f});
    Image& back = UiBuild::Panel(s, "Back", c.transform(), {0.5f, 0.5f}, {0, 0}, {1.0f, 0.16f},
                                 Color(0, 0, 0, 0.6f), "rounded", 0.08f);
    // The fill is a child of the back and slightly smaller, which leaves a dark rim of 0.04 at the
    // ends and 0.03 above and below. Its size stays fixed; the fill amount decides how much of it
    // is drawn.
    Image& bar = UiBuild::Panel(s, "Fill", back.transform(), {0.5f, 0.5f}, {0, 0}, {0.92f, 0.1f}, color,
                                "rounded", 0.05f);
    bar.fillMethod = UiFill::Horizontal;
    bar.SetFillAmount(fill);
}

// Places a looping spark fountain and a wavy line. The emitter is pitched by -90 degrees because
// the cone sprays along its local +z, which then points up. At 60 particles a second living 1.1 s
// at most, no more than about 66 are alive at once.
void Effects(Scene& s) {
    SceneObject& sparks = s.CreateObject("Sparks");
    sparks.transform().SetPositionAndRotation({2.6f, 0.4f, 6.5f}, Quaternion::Euler(-90, 0, 0));
    ParticleEffect& p = sparks.AddComponent<ParticleEffect>();
    p.loop = true;
    p.duration = 1.0f;
    p.shape = ParticleShape::Cone;
    p.coneAngle = 20;
    p.startSpeed = {3.0f, 4.5f};
    p.startLifetime = {0.7f, 1.1f};
    p.startSize = {0.12f, 0.22f};
    p.startColor = Color::FromHex(0xffb020);
    p.gravityModifier = 0.6f;
    p.emissionRate = 60;
    p.fadeOut = true;

    SceneObject& path = s.CreateObject("Path");
    LineRenderer& line = path.AddComponent<LineRenderer>();
    line.width = 0.12f;
    line.color = Color(1, 1, 1, 0.9f);
    // Thirteen points, 0.9 apart, run from z = 3.0 to 13.8 and swing up to 0.6 either side of x =
    // -4.5. The height of 0.08 keeps the line above the trench's top at 0.05.
    for (int i = 0; i <= 12; ++i) {
        float z = 3.0f + static_cast<float>(i) * 0.9f;
        line.positions.push_back({-4.5f + std::sin(static_cast<float>(i) * 0.8f) * 0.6f, 0.08f, z});
    }
}

void PrimitiveRow(Scene& s) {
    struct Item {
        const char* name;
        PrimitiveKind kind;
        Color color;
    } items[] = {
        {"Box", PrimitiveKind::Box, Color::FromHex(0xe8e8e8)},
        {"Sphere", PrimitiveKind::Sphere, Palette::Coin},
        {"Capsule", PrimitiveKind::Capsule, Palette::GatePower},
        {"Cylinder", PrimitiveKind::Cylinder, Palette::Water},
        {"Cone", PrimitiveKind::Cone, Palette::GatePlus},
    };
    for (int i = 0; i < 5; ++i) {
        float x = -3.6f + 1.8f * static_cast<float>(i);
        // Capsules and cylinders are two units tall at scale 1, the others one. A y scale of 0.5
        // thus needs a lift of 0.5 and a y scale of 0.8 a lift of 0.4 to stand exactly on y = 0.
        float lift =
            items[i].kind == PrimitiveKind::Capsule || items[i].kind == PrimitiveKind::Cylinder ? 0.5f : 0.4f;
        Vector3 scale = items[i].kind == PrimitiveKind::Capsule || items[i].kind == PrimitiveKind::Cylinder
                            ? Vector3{0.8f, 0.5f, 0.8f}
                            : Vector3{0.8f, 0.8f, 0.8f};
        Part(s, items[i].name, items[i].kind, items[i].color, nullptr, {x, lift, 21.0f}, scale);
    }
}

// Each widget is anchored to an edge or corner, so offsets count from there: y is negative under
// the top edge and positive above the bottom one. Creation order is drawing order, so each panel
// must come before the icon and text that lie on it.
void Interface(Scene& s) {
    Canvas& canvas = UiBuild::ScreenCanvas(s, "Interface");
    Transform& root = canvas.transform();
    // Top: level number in the middle, currencies in the corners.
    UiBuild::Text(s, "Level", root, {0.5f, 1}, {0, -110}, {600, 110}, "LEVEL 1", 84);
    UiBuild::Panel(s, "CoinPanel", root, {0, 1}, {190, -110}, {300, 96}, Palette::Panel, "rounded", 48);
    UiBuild::Panel(s, "CoinIcon", root, {0, 1}, {90, -110}, {76, 76}, Palette::Coin, "coin", 0);
    UiBuild::Text(s, "Coins", root, {0, 1}, {215, -110}, {180, 80},
                  Keldo::Helpers::NumberExtensions::ToUnitString(int64_t{12345}), 52);
    UiBuild::Panel(s, "GemPanel", root, {1, 1}, {-190, -110}, {300, 96}, Palette::Panel, "rounded", 48);
    UiBuild::Panel(s, "GemIcon", root, {1, 1}, {-290, -110}, {76, 76}, Palette::GatePlus, "gem", 0);
    UiBuild::Text(s, "Gems", root, {1, 1}, {-165, -110}, {180, 80}, "250", 52);
    // Bottom: the wide spawn bar with its label, an upgrade button and a slider.
    UiBuild::BarSlider(s, "SpawnBar", root, {0.5f, 0}, {0, 330}, {860, 64}, Color(0, 0, 0, 0.55f),
                       Palette::PlayerBlue)
        .SetValue(0.62f);
    UiBuild::Text(s, "TapHint", root, {0.5f, 0}, {0, 420}, {700, 80}, "TAP TO SPAWN!", 56);
    // The two buttons are 460 apart and 380 wide, which leaves a gap of 80 and a total width of
    // 840, just within the 860 of the spawn bar above them.
    UiBuild::CaptionButton(s, "Upgrade", root, {0.5f, 0}, {-230, 170}, {380, 150}, Palette::GatePlus,
                           "NEW GATE\nFREE", 44);
    UiBuild::CaptionButton(s, "Speed", root, {0.5f, 0}, {230, 170}, {380, 150}, Palette::GatePower,
                           "SPEED\n1.2K", 44);
}
} // namespace

void BuildShowroomScene(Scene& scene) {
    BuildOverviewCamera(scene).sceneObject().AddComponent<CameraRig>();

    Ground(scene);
    PrimitiveRow(scene);
    // One tuning serves both sides, so the two templates differ in name and colour alone.
    SoldierTuning rifleman = SoldierTuning::Load("Rifleman");
    Template blueRifleman = SoldierTemplate("BlueRifleman", rifleman, Palette::PlayerBlue);
    Template redRifleman = SoldierTemplate("RedRifleman", rifleman, Palette::EnemyOrange);
    Quaternion up = Quaternion::identity(), down = Quaternion::Euler(0, 180, 0);
    // The first soldier of each pair is kept by reference, because a health bar is attached to it
    // further down; the second is decoration.
    SceneObject& blue = blueRifleman.Instantiate(scene, {-2.2f, 0.05f, 4.0f}, up);
    blueRifleman.Instantiate(scene, {-3.2f, 0.05f, 3.2f}, up);
    SceneObject& red = redRifleman.Instantiate(scene, {2.2f, 0.05f, 11.5f}, down);
    redRifleman.Instantiate(scene, {3.2f, 0.05f, 12.3f}, down);
    Tank(scene, Palette::EnemyOrange, {-1.5f, 0.05f, 13.2f});
    Gate(scene, {0, 0.05f, 6.5f}, Palette::GatePlus, "+4");
    Tower(scene, Palette::EnemyOrange, {0, 0.05f, 27.0f});
    Tower(scene, Palette::PlayerBlue, {0, 0.05f, -1.5f});
    HealthBar(scene, red.transform(), 1.6f, 0.45f, Color::FromHex(0xff3b30));
    HealthBar(scene, blue.transform(), 1.6f, 0.8f, Color::FromHex(0x4cd964));
    Effects(scene);
    Interface(scene);
}

} // namespace content

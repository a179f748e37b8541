#include "content/GateBuild.h"
#include "content/EffectRecipes.h"
#include "content/LevelLayout.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/battlefield/DragObject.h"
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/TileManager.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

TileManager& BuildTileGrid(Scene& s) {
    MaterialRef mark = Material::Create("TileMark", Palette::Sand * Color(0.9f, 0.9f, 0.9f));
    SceneObject& root = s.CreateObject("TileManager");
    TileManager& manager = root.AddComponent<TileManager>();
    SceneObject& tiles = s.CreateObject("Tiles", &root.transform()); // TileManager::kMarkers
    tiles.SetTag("Tiles");
    for (int row = 0; row < static_cast<int>(LevelLayout::kTileRows); ++row)
        for (int col = 0; col < 5; ++col) {
            Vector3 at{-4.6f + 2.3f * static_cast<float>(col), 0.02f,
                       LevelLayout::kPlayerBaseZ + 3.0f + LevelLayout::kTileStep * static_cast<float>(row)};
            Shapes::Mesh(s, "Tile" + std::to_string(row * 5 + col), PK::Box, mark, &tiles.transform(), at,
                         {2.0f, 0.02f, 2.0f})
                .castShadows = false;
        }
    return manager;
}

namespace {

constexpr float kHeight = 2.6f, kDepth = 2.0f; // the collider: the arch and the pad in front of it
constexpr float kPost = 1.6f;                  // the arch's height; seen from the camera it stays low

// One gate's look, `width` wide: a pad of its colour on the ground, read from above, and a low arch
// of two posts and a beam across the soldiers' path.
void Arch(Scene& s, Transform& parent, const char* name, float width, const MaterialRef& frame,
          const MaterialRef& pad) {
    SceneObject& a = Shapes::Node(s, name, &parent);
    // Posts are 0.3 wide, so the 0.15 inset puts their outer faces flush with the beam's ends:
    // width 2.2 gives half 0.95 and an outer face at 1.1.
    float half = 0.5f * width - 0.15f;
    Shapes::Mesh(s, "Pad", PK::Box, pad, &a.transform(), {0, 0.04f, 0}, {width - 0.1f, 0.04f, 1.9f})
        .castShadows = false;
    Shapes::Mesh(s, "PostL", PK::Box, frame, &a.transform(), {-half, 0.5f * kPost, 0}, {0.3f, kPost, 0.3f});
    Shapes::Mesh(s, "PostR", PK::Box, frame, &a.transform(), {half, 0.5f * kPost, 0}, {0.3f, kPost, 0.3f});
    Shapes::Mesh(s, "Beam", PK::Box, frame, &a.transform(), {0, kPost, 0}, {width, 0.45f, 0.36f});
    a.SetActive(false);
}

// Returns the stage, not the group. To show a gate, the group above the stage must be activated as
// well as one arch below it, because all three start inactive.
SceneObject& Group(Scene& s, Transform& root, const char* name, Color colour) {
    MaterialRef frame = Material::Create(std::string(name) + "Frame", colour);
    MaterialRef sheet =
        Material::Create(std::string(name) + "Pad", Color(colour.r, colour.g, colour.b, 0.55f));
    // The pad's alpha of 0.55 needs the transparent queue to blend with the tile below; the frame
    // stays opaque.
    sheet->renderQueue = Material::kTransparentQueue;
    SceneObject& group = Shapes::Node(s, name, &root);
    SceneObject& stage = Shapes::Node(s, "Stage", &group.transform());
    // In the order MultiplierController::kSingleModel, kDoubleModel.
    Arch(s, stage.transform(), "Single", 2.2f, frame, sheet);
    Arch(s, stage.transform(), "Double", 4.5f, frame, sheet);
    group.SetActive(false);
    return stage;
}

} // namespace

Template GateTemplate() {
    // Made once and captured by value, since the lambda runs after this function has returned.
    Template mergeParticle = BattleEffects::Make().spawnPuff;
    return Template("Multiplier", [mergeParticle](SceneObject& root) {
        Scene& s = root.scene();
        root.SetTag("Multiplier");
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize({2.3f, kHeight, kDepth});
        box.SetCenter({0, 0.5f * kHeight, 0});
        box.SetIsTrigger(true);
        SceneObject& plus = Group(s, root.transform(), "PlusGroup", Palette::GatePlus);
        SceneObject& power = Group(s, root.transform(), "PowerGroup", Palette::GatePower);
        // The value faces the camera above the beam, large enough to read on a phone.
        Canvas& c =
            UiBuild::WorldCanvas(s, "ValueCanvas", &root.transform(), {0, kPost + 1.2f, 0}, {2.3f, 1.6f});
        TextLabel& value =
            UiBuild::Text(s, "Value", c.transform(), {0.5f, 0.5f}, {0, 0}, {2.3f, 1.6f}, "+2", 1.45f);
        value.outlineColor = Color(0, 0, 0, 0.85f);
        value.raycastTarget = false; // a press on the value drags the gate
        root.AddComponent<AnimController>().SetController("gate");
        MultiplierController& door = root.AddComponent<MultiplierController>();
        door.doorText = value;
        door.mergeParticle = mergeParticle;
        door.doorStartValue = 2;
        door.doorLevel = 1;
        door.countDoorStageP = plus;
        door.powerDoorStageP = power;
        root.AddComponent<DragObject>();
    });
}

} // namespace content

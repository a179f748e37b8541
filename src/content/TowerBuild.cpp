/*
 * Assembles one side's tower as a tree of primitives under a single root and hands its parts to
 * the root's TowerBehaviour. The standing parts come first, then the hidden debris and the two
 * hidden bars, then the guard. The last block stores the references the behaviour works with, so a
 * new part that it must reach needs a line there too.
 */
#include "content/TowerBuild.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/GameLayers.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include <cmath>

namespace content {

using namespace platform;
using PK = PrimitiveKind;

TowerBehaviour& BuildTower(Scene& s, bool side, float z, const BattleEffects& fx,
                           const Template& soldierTemplate) {
    Color colour = side ? Palette::PlayerBlue : Palette::EnemyOrange;
    MaterialRef stone = Material::Create("TowerStone", Color::FromHex(0x9a9a9a));
    // Unlit, so the hit look is plain white whatever the scene's light; it goes second in
    // towerMats, after the stone.
    MaterialRef flash = Material::Create("TowerHit", Color::FromHex(0xffffff));
    flash->unlit = true;
    MaterialRef trim = Material::Create("TowerTrim", Color::FromHex(0xb5b5b5));
    MaterialRef cloth = Material::Create(side ? "BlueCloth" : "OrangeCloth", colour);
    MaterialRef pole = Material::Create("Pole", Palette::Gun);

    SceneObject& tower = s.CreateObject(side ? "PlayerTower" : "EnemyTower");
    tower.SetTag("Tower");
    tower.SetLayer(GameLayers::OfSide(side));
    // The banner hangs on local +z, so the half turn makes the enemy's banner face world -z while
    // the player's faces +z.
    tower.transform().SetPositionAndRotation({0, 0, z},
                                             side ? Quaternion::identity() : Quaternion::Euler(0, 180, 0));
    Transform* t = &tower.transform();
    BoxCollider& box = tower.AddComponent<BoxCollider>();
    box.SetSize({4.4f, 6.0f, 4.4f});
    box.SetCenter({0, 3.0f, 0});
    TowerBehaviour& tb = tower.AddComponent<TowerBehaviour>();

    MeshRenderer& mesh =
        Shapes::Mesh(s, "TowerMesh", PK::Cylinder, stone, t, {0, 1.6f, 0}, {3.2f, 1.6f, 3.2f});
    SceneObject& tent = Shapes::Node(s, "Tent", t);
    Shapes::Mesh(s, "Top", PK::Cylinder, trim, &tent.transform(), {0, 3.3f, 0}, {3.6f, 0.2f, 3.6f});
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees close the ring. The yaw is the negated angle because a
        // positive yaw turns +x towards -z, while the ring runs from +x towards +z; this way each
        // block keeps a side facing outward.
        float a = static_cast<float>(i) * 45.0f * Mathf::Deg2Rad;
        Shapes::Mesh(s, "Merlon", PK::Box, trim, &tent.transform(),
                     {1.6f * std::cos(a), 3.65f, 1.6f * std::sin(a)}, {0.5f, 0.5f, 0.5f},
                     Quaternion::Euler(0, -static_cast<float>(i) * 45.0f, 0));
    }
    Shapes::Mesh(s, "Banner", PK::Box, cloth, &tent.transform(), {0, 1.9f, 1.62f}, {1.0f, 1.6f, 0.05f});
    Shapes::Mesh(s, "Pole", PK::Cylinder, pole, &tent.transform(), {-1.2f, 4.6f, 0}, {0.08f, 1.0f, 0.08f});

    // The flag waves on its own animation; nothing in the tower drives it.
    SceneObject& flag = Shapes::Node(s, "Flag", &tent.transform(), {-1.2f, 5.3f, 0});
    // Shifted by half its width, so the cloth's edge lies on the Flag node at the pole and turning
    // the node swings it like a hinge.
    Shapes::Mesh(s, "Cloth", PK::Box, cloth, &flag.transform(), {0.45f, 0, 0}, {0.9f, 0.55f, 0.04f});
    AnimController& flagAnim = flag.AddComponent<AnimController>();
    flagAnim.SetController("tower_flag");

    SceneObject& pieces = Shapes::Node(s, "Pieces", t);
    for (int i = 0; i < 24; ++i) {
        // Pieces step 31.5 degrees (15 x 2.1) while the height cycles through six levels from 0.5
        // to 3.25, which spreads them round the tower: piece 1 sits at 31.5 degrees and 1.05 high,
        // piece 6 at 189 degrees and 0.5 again.
        float a = static_cast<float>(i) * 15.0f * Mathf::Deg2Rad * 2.1f;
        float y = 0.5f + static_cast<float>(i % 6) * 0.55f;
        MeshRenderer& piece = Shapes::Mesh(s, "Piece" + std::to_string(i), PK::Box,
                                           i % 3 == 0   ? cloth
                                           : i % 3 == 1 ? stone
                                                        : trim,
                                           &pieces.transform(), {1.2f * std::cos(a), y, 1.2f * std::sin(a)},
                                           {1.6f, 1.2f, 1.2f});
        piece.sceneObject().SetLayer(GameLayers::Debris);
        piece.sceneObject().AddComponent<Rigidbody>().SetMass(2);
        piece.sceneObject().AddComponent<BoxCollider>().SetSize({1.6f, 1.2f, 1.2f});
    }
    // Hidden through the parent once all pieces exist, so one SetActive on Pieces brings back the
    // whole set.
    pieces.SetActive(false);

    Canvas& hc = UiBuild::WorldCanvas(s, "HealthCanvas", t, {0, 6.4f, 0}, {3.2f, 0.42f});
    Slider& health =
        UiBuild::BarSlider(s, "Health", hc.transform(), {0.5f, 0.5f}, {0, 0}, {3.0f, 0.32f},
                           Color(0, 0, 0, 0.6f), side ? Color::FromHex(0x4cd964) : Color::FromHex(0xff3b30));
    health.SetValueWithoutNotify(1);
    health.SetInteractable(false);
    hc.sceneObject().SetActive(false);

    // Sits 0.7 above the health canvas, more than either canvas is high (0.42 and 0.36), so both
    // can show without overlapping.
    Canvas& trenchCanvas = UiBuild::WorldCanvas(s, "TrenchesCanvas", t, {0, 7.1f, 0}, {3.2f, 0.36f});
    Slider& hold = UiBuild::BarSlider(s, "Hold", trenchCanvas.transform(), {0.5f, 0.5f}, {0, 0},
                                      {3.0f, 0.28f}, Color(0, 0, 0, 0.5f), Palette::Coin);
    hold.SetInteractable(false);
    trenchCanvas.sceneObject().SetActive(false);

    // The guard stands on the tower's top, on its side's layer, and never moves.
    SceneObject& guard = soldierTemplate.Instantiate(s, tower.transform().position() + Vector3{0.6f, 3.4f, 0},
                                                     soldierTemplate.rotation(), t);
    // The guard's offset was added in world space, so it stands at +x of the centre on both towers
    // despite the enemy's half turn. A template without SoldierMovement is accepted and gets no
    // flags.
    if (auto* m = guard.GetComponent<SoldierMovement>()) {
        m->towerSoldier = true;
        m->manuelPlayer = side;
    }

    tb.towerCanvas = hc.sceneObject();
    tb.decalParticle = fx.towerDecal;
    tb.dirtParticle = fx.towerDirt;
    tb.explosionParticle = fx.towerExplosion;
    tb.Tent = tent;
    tb.healthSlider = health;
    tb.side = side;
    tb.towerMats = {stone, flash};
    tb.towerPieces = pieces;
    tb.towerSoldier = guard.GetComponent<SoldierBehaviour>();
    tb.trenchesCanvas = trenchCanvas.sceneObject();
    tb.FlagSlider = hold;
    tb.FlagAnim = flagAnim;
    tb.towerMesh = mesh;
    return tb;
}

} // namespace content

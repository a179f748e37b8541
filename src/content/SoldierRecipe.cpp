/*
 * Builds the template of a battle soldier for one side. BattleSoldierTemplate prepares the side's
 * materials and projectile templates once, and its build function then assembles a soldier that
 * carries the skins, helmets, guns and vehicle bodies of every kind, all switched off, so changing
 * kind means switching children on rather than building anew. The Build functions lay out that
 * tree, and the last part hands references to it, with the tuning numbers, to the soldier's
 * components. Child order is a contract throughout: SoldierTree and the components find things by
 * position, so new children must not shift existing ones.
 */
#include "content/SoldierRecipe.h"
#include "content/Palette.h"
#include "content/ProjectileRecipes.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/GameLayers.h"
#include "game/soldiers/AnimatorTriggers.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierType.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEffect.h"
#include <memory>

namespace content {

using namespace platform;
using Shapes::Add;
using Shapes::Mesh;
using Shapes::Node;
using Shapes::Skinned;
using PK = PrimitiveKind;

namespace {

// Every material of one side, shared by all its soldiers (so a flash or a scroll is one change).
struct SideLooks {
    MaterialRef uniform, uniformDark, trousers, skin, boot, gun, metal, gold, white, hit, dead, deadGun,
        poison;
    MaterialRef hull, hullDark, tracks, glass, deadHull, hitHull, rocketTip;
    std::vector<MaterialRef> kindUniform; // per foot kind 0 to 6

    // Makes the full set for one side; true means the player's. The side's word goes before each
    // material's name, so the two sides' materials stay apart, as in BlueHull and OrangeHull.
    static SideLooks Make(bool side) {
        SideLooks l;
        Color base = side ? Palette::PlayerBlue : Palette::EnemyOrange;
        Color dark = side ? Palette::PlayerBlueDark : Palette::EnemyOrangeDark;
        const char* n = side ? "Blue" : "Orange";
        auto M = [n](const char* what, Color c) { return Material::Create(std::string(n) + what, c); };
        l.uniform = M("Uniform", base);
        l.uniformDark = M("UniformDark", dark);
        l.trousers = M("Trousers", dark * Color(0.8f, 0.8f, 0.8f));
        l.skin = M("Skin", Palette::Skin);
        l.boot = M("Boot", Color::FromHex(0x2b2520));
        l.gun = M("Gun", Palette::Gun);
        l.metal = M("Metal", Color::FromHex(0x8a9096));
        l.gold = M("Gold", Palette::Coin);
        l.white = M("White", Color::FromHex(0xf2f2f2));
        l.hit = M("Hit", Color::white());
        // Unlit, so the hit flash shows as plain white even on the shaded side of the body.
        l.hit->unlit = true;
        l.dead = M("Dead", Color::FromHex(0x4a4a4a));
        l.deadGun = M("DeadGun", Color::FromHex(0x2a2a2a));
        l.poison = M("Poisoned", Color::FromHex(0x7bc043));
        l.hull = M("Hull", base);
        l.hullDark = M("HullDark", dark);
        l.tracks = M("Tracks", Color::FromHex(0x2e2e2e));
        l.glass = M("Glass", Color::FromHex(0x9fd3f0));
        l.deadHull = M("DeadHull", Color::FromHex(0x333333));
        l.hitHull = M("HitHull", Color::white());
        l.hitHull->unlit = true;
        l.rocketTip = M("RocketTip", Color::FromHex(0xe03a2a));
        // Foot kinds share the side's hue; brightness tells the grades apart.
        const float shade[] = {1.0f, 0.88f, 1.08f, 0.72f, 0.95f, 0.8f, 0.62f};
        // Pushed in order, so the position in the list is the foot kind, and BuildSkins relies on
        // finding seven. Kind 6, for example, gets 0.62 of each channel of the side's colour.
        // Alpha is set back to 1 so that the multiplication can never leave a uniform see-through.
        for (int i = 0; i < 7; ++i) {
            Color c = base * Color(shade[i], shade[i], shade[i]);
            c.a = 1;
            l.kindUniform.push_back(M(("Kind" + std::to_string(i)).c_str(), c));
        }
        return l;
    }
};

// A ragdoll part: a drawn limb with a rigid body and collider that stay out of the world while alive.
template <class C>
SceneObject& Part(Scene& s, const char* name, PK kind, const MaterialRef& m, Transform* parent, Vector3 pos,
                  Vector3 size, Quaternion rot = {}, bool skinned = false) {
    SceneObject* o;
    // Only a skinned part carries a SkinnedMeshRenderer, which BuildFigure later looks up on the
    // chest.
    if (skinned)
        o = &Skinned(s, name, kind, m, parent, pos, size, rot).sceneObject();
    else
        o = &Mesh(s, name, kind, m, parent, pos, size, rot).sceneObject();
    o->SetLayer(GameLayers::Fallen);
    Rigidbody& rb = o->AddComponent<Rigidbody>();
    // Kinematic, without gravity and disabled: the limb follows its parent's animation, and
    // whoever starts the ragdoll has to undo all of this and enable the collider as well.
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    rb.SetMass(6); // the death blast (2000 over one step) throws a part at about 7 m/s
    rb.SetEnabled(false);
    C& c = o->AddComponent<C>();
    // The collider is sized from the same numbers as the drawn shape, but each type reads them
    // differently. A box takes them whole. A capsule is one wide and two tall at scale 1, so an
    // upper arm of 0.12 by 0.17 gets radius 0.06 and height 0.34. A sphere takes half of x, so
    // round parts should have equal x and z. The compile-time branch is needed because the
    // collider types have different setters.
    if constexpr (std::is_same_v<C, BoxCollider>) {
        c.SetSize(size);
    } else if constexpr (std::is_same_v<C, CapsuleCollider>) {
        c.SetRadius(size.x * 0.5f);
        c.SetHeight(size.y * 2);
    } else {
        c.SetRadius(size.x * 0.5f);
    }
    c.SetEnabled(false);
    return *o;
}

// What BuildFigure hands back for wiring. The pointers don't own anything; the objects belong to
// the scene. The body is the chest's renderer, the one whose material SoldierType exchanges.
struct Figure {
    SceneObject* root = nullptr;
    SceneObject *chest = nullptr, *head = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    std::vector<Ref<SceneObject>> parts;
};

// A foot figure, feet at its origin, facing +z. Parts in the ragdoll's collider order.
Figure BuildFigure(Scene& s, Transform* parent, const SideLooks& l, const char* name, float scale = 1) {
    Figure f;
    f.root = &Node(s, name, parent);
    Transform* t = &f.root->transform();
    // Scales positions and sizes together, so a figure built at another scale keeps its
    // proportions. The limbs below do the same with their own table.
    auto V = [scale](float x, float y, float z) { return Vector3{x, y, z} * scale; };
    SceneObject& pelvis =
        Part<BoxCollider>(s, "Pelvis", PK::Box, l.trousers, t, V(0, 0.62f, 0), V(0.38f, 0.18f, 0.24f));
    SceneObject& chest = Part<BoxCollider>(s, "Chest", PK::Box, l.uniform, t, V(0, 0.88f, 0),
                                           V(0.44f, 0.38f, 0.28f), {}, true);
    // Found only because the chest was made with the skinned flag set.
    f.body = chest.GetComponent<SkinnedMeshRenderer>();
    f.chest = &chest;
    f.parts = {pelvis, chest};
    struct Limb {
        const char* name;
        Vector3 pos, size;
        float pitch;
        bool arm;
    } limbs[] = {
        {"UpperArmL", {-0.29f, 0.92f, 0}, {0.12f, 0.17f, 0.12f}, 0, true},
        {"LowerArmL", {-0.27f, 0.72f, 0.1f}, {0.11f, 0.15f, 0.11f}, -50, true},
        {"UpperArmR", {0.29f, 0.92f, 0.04f}, {0.12f, 0.17f, 0.12f}, -30, true},
        {"LowerArmR", {0.25f, 0.78f, 0.2f}, {0.11f, 0.15f, 0.11f}, -75, true},
        {"UpperLegL", {-0.1f, 0.42f, 0}, {0.14f, 0.16f, 0.14f}, 0, false},
        {"LowerLegL", {-0.1f, 0.15f, 0}, {0.13f, 0.15f, 0.13f}, 0, false},
        {"UpperLegR", {0.1f, 0.42f, 0}, {0.14f, 0.16f, 0.14f}, 0, false},
        {"LowerLegR", {0.1f, 0.15f, 0}, {0.13f, 0.15f, 0.13f}, 0, false},
    };
    for (const Limb& limb : limbs) {
        // Tells the parts apart by name: among the legs, an L at the start and at index 5 matches
        // LowerLegL and LowerLegR, which get boots, while the UpperLeg names fall through to
        // trousers. Arms are decided before the name is looked at. Renaming a limb can therefore
        // change its material.
        const MaterialRef& m =
            limb.arm ? l.uniform : (limb.name[5] == 'L' && limb.name[0] == 'L' ? l.boot : l.trousers);
        f.parts.emplace_back(Part<CapsuleCollider>(s, limb.name, PK::Capsule, m, t, limb.pos * scale,
                                                   limb.size * scale, Quaternion::Euler(limb.pitch, 0, 0)));
    }
    SceneObject& head =
        Part<SphereCollider>(s, "Head", PK::Sphere, l.skin, t, V(0, 1.24f, 0), V(0.34f, 0.34f, 0.34f));
    f.head = &head;
    // The head goes last and completes eleven parts: pelvis, chest, eight limbs, head.
    f.parts.emplace_back(head);
    return f;
}

// The skins of the foot kinds 0 to 6 over the chest, each with its kind's marks.
void BuildSkins(Scene& s, SceneObject& skins, const SideLooks& l) {
    Transform* t = &skins.transform();
    // Larger than the chest's 0.44 by 0.38 by 0.28 by 0.01 on every side, so the skin covers it
    // without the two surfaces flickering through each other.
    Vector3 size{0.46f, 0.4f, 0.3f};
    for (int i = 0; i < 7; ++i) {
        // One skin per pass, so the child's index is the foot kind. The marks are children of the
        // skin and appear and vanish with it.
        SkinnedMeshRenderer& skin = Skinned(s, "Skin" + std::to_string(i), PK::Box,
                                            l.kindUniform[static_cast<size_t>(i)], t, {}, size);
        SceneObject& o = skin.sceneObject();
        switch (i) {
        case 1: // second grade: a white bandolier
            Add(o, "Bandolier", PK::Box, l.white, {0, 0, 0.155f}, {0.08f, 0.44f, 0.02f},
                Quaternion::Euler(0, 0, 35));
            break;
        case 2: // commander: gold epaulettes and a peaked cap
            Add(o, "EpauletteL", PK::Box, l.gold, {-0.2f, 0.19f, 0}, {0.14f, 0.05f, 0.22f});
            Add(o, "EpauletteR", PK::Box, l.gold, {0.2f, 0.19f, 0}, {0.14f, 0.05f, 0.22f});
            // The cap belongs to the skin, not to a helmet. Measured from the chest at 0.88 it
            // sits at 1.40, right at the top of the head (1.24 + 0.17 = 1.41).
            Add(o, "Cap", PK::Cylinder, l.uniformDark, {0, 0.52f, 0}, {0.36f, 0.05f, 0.36f});
            Add(o, "Badge", PK::Sphere, l.gold, {0, 0.56f, 0.15f}, {0.08f, 0.08f, 0.04f});
            break;
        case 3: // foot soldier: pouches
            Add(o, "PouchL", PK::Box, l.uniformDark, {-0.12f, -0.12f, 0.17f}, {0.1f, 0.1f, 0.06f});
            Add(o, "PouchR", PK::Box, l.uniformDark, {0.12f, -0.12f, 0.17f}, {0.1f, 0.1f, 0.06f});
            break;
        case 4: // flamethrower: two fuel tanks on the back
            Add(o, "TankL", PK::Cylinder, l.rocketTip, {-0.09f, 0.02f, -0.22f}, {0.14f, 0.2f, 0.14f});
            Add(o, "TankR", PK::Cylinder, l.rocketTip, {0.09f, 0.02f, -0.22f}, {0.14f, 0.2f, 0.14f});
            break;
        case 5: // grenadier: a belt of grenades
            for (int g = 0; g < 4; ++g)
                Add(o, "Grenade" + std::to_string(g), PK::Sphere, l.gun,
                    {-0.15f + 0.1f * static_cast<float>(g), -0.17f, 0.17f}, {0.08f, 0.08f, 0.08f});
            break;
        case 6: // machine gunner: armour plates
            Add(o, "Plate", PK::Box, l.metal, {0, 0.02f, 0.17f}, {0.36f, 0.3f, 0.05f});
            Add(o, "Ammo", PK::Box, l.gold, {0, 0.02f, 0.2f}, {0.05f, 0.3f, 0.02f},
                Quaternion::Euler(0, 0, -40));
            break;
        // Kind 0 has no marks and shows just its uniform colour.
        default:
            break;
        }
        o.SetActive(false);
    }
}

// Helmets over the head, indexed from 0; kinds 3 to 6 wear helmets 1 to 4.
void BuildHelmets(Scene& s, SceneObject& helmets, const SideLooks& l) {
    Transform* t = &helmets.transform();
    for (int i = 0; i < 7; ++i) {
        SceneObject& h = Node(s, "Helmet" + std::to_string(i), t);
        switch (i) {
        case 1:
            Add(h, "Shell", PK::Sphere, l.uniformDark, {0, 0.07f, 0}, {0.4f, 0.24f, 0.4f});
            break;
        case 2:
            Add(h, "Hood", PK::Sphere, l.metal, {0, 0.04f, 0}, {0.38f, 0.3f, 0.38f});
            Add(h, "Mask", PK::Box, l.gun, {0, -0.04f, 0.16f}, {0.2f, 0.14f, 0.08f});
            Add(h, "Goggles", PK::Box, l.glass, {0, 0.04f, 0.17f}, {0.24f, 0.07f, 0.04f});
            break;
        case 3:
            Add(h, "Beret", PK::Cylinder, l.rocketTip, {0.03f, 0.14f, 0}, {0.36f, 0.05f, 0.34f},
                Quaternion::Euler(0, 0, -12));
            break;
        case 4:
            Add(h, "Steel", PK::Sphere, l.metal, {0, 0.06f, 0}, {0.46f, 0.3f, 0.46f});
            Add(h, "Brim", PK::Cylinder, l.metal, {0, 0.0f, 0}, {0.52f, 0.02f, 0.52f});
            break;
        // Helmets 0, 5 and 6 stay empty nodes. They hold their places, so that an index always
        // meets a child and the helmets after 0 keep their numbers.
        default:
            break;
        }
        h.SetActive(false);
    }
}

// Guns in the right hand for the foot kinds 0 to 6; the muzzle is each gun's last child.
void BuildGuns(Scene& s, SceneObject& guns, const SideLooks& l, SoldierCombat& combat) {
    Transform* t = &guns.transform();
    // Adds the muzzle node along the gun's local z. It must be called after every other child of
    // the gun, because the muzzle is expected to be the last one.
    auto Muzzle = [&s](SceneObject& gun, float z) { Node(s, "Muzzle", &gun.transform(), {0, 0, z}); };
    for (int i = 0; i < 7; ++i) {
        std::string name = "Gun" + std::to_string(i);
        SceneObject* gun = nullptr;
        switch (i) {
        case 0: // rifle: its mesh at SoldierTree::kRifleMesh
            // The only gun whose own node has no mesh: the rifle hangs one level lower. Its mesh
            // is 0.6 long around z = 0.1 and so ends at 0.4, with the muzzle 0.02 beyond.
            gun = &Node(s, name, t);
            Mesh(s, "Rifle", PK::Box, l.gun, &gun->transform(), {0, 0, 0.1f}, {0.06f, 0.07f, 0.6f});
            Muzzle(*gun, 0.42f);
            break;
        case 1:
            // From here on the gun's node carries the mesh itself, so offsets count from the
            // middle of the barrel: half of 0.8 is 0.4, and the muzzle is at 0.42.
            gun = &Mesh(s, name, PK::Box, l.gun, t, {0, 0, 0.15f}, {0.05f, 0.06f, 0.8f}).sceneObject();
            Add(*gun, "Scope", PK::Cylinder, l.metal, {0, 0.06f, 0}, {0.05f, 0.1f, 0.05f},
                Quaternion::Euler(90, 0, 0));
            Muzzle(*gun, 0.42f);
            break;
        case 2:
            gun = &Mesh(s, name, PK::Box, l.gun, t, {0, 0, 0.02f}, {0.05f, 0.08f, 0.22f}).sceneObject();
            Muzzle(*gun, 0.14f);
            break;
        case 3:
            gun = &Mesh(s, name, PK::Box, l.gun, t, {0, 0, 0.1f}, {0.06f, 0.07f, 0.62f}).sceneObject();
            Add(*gun, "Bayonet", PK::Box, l.metal, {0, 0, 0.4f}, {0.02f, 0.03f, 0.2f});
            // The bayonet reaches from 0.3 to 0.5, so the muzzle sits at its tip and not at the
            // barrel's end, which is at 0.31.
            Muzzle(*gun, 0.5f);
            break;
        case 4: {
            // The quarter turn about x lays the cylinder forward, so in this gun's frame forward
            // is +y, and its children are placed along y. The tube ends at 0.28, with pilot light,
            // muzzle and flame following at 0.30, 0.32 and 0.35.
            gun = &Mesh(s, name, PK::Cylinder, l.metal, t, {0, 0, 0.12f}, {0.1f, 0.28f, 0.1f},
                        Quaternion::Euler(90, 0, 0))
                       .sceneObject();
            // The flame while attacking, and the pilot light when not (in the gun's turned frame).
            SceneObject& flame =
                Node(s, "Flame", &gun->transform(), {0, 0.35f, 0}, Quaternion::Euler(-90, 0, 0));
            // The node's turn of -90 degrees cancels the gun's, so the cone sprays forward;
            // without it the flame would go into the ground. At 40 particles a second living up to
            // 0.4 s about 16 are alive, well below the cap of 40.
            ParticleEffect& fp = flame.AddComponent<ParticleEffect>();
            fp.loop = true;
            fp.emissionRate = 40;
            fp.shape = ParticleShape::Cone;
            fp.coneAngle = 12;
            fp.startSpeed = {4, 6};
            fp.startLifetime = {0.25f, 0.4f};
            fp.startSize = {0.15f, 0.3f};
            fp.startColor = Color::FromHex(0xff7a1a);
            fp.fadeOut = true;
            fp.endSizeFactor = 2;
            fp.maxParticles = 40;
            flame.SetActive(false);
            SceneObject& pilot = Node(s, "Pilot", &gun->transform(), {0, 0.3f, 0});
            Add(pilot, "Glow", PK::Sphere, l.rocketTip, {}, {0.05f, 0.05f, 0.05f});
            // The order matters: the attack flame first, the idle pilot light second. The flame
            // starts switched off and the pilot light on.
            combat.FirethrowerParticles = {flame, pilot};
            // Placed by hand because the Muzzle helper works along z, which points down in this
            // turned gun. The turn back makes the muzzle's own +z face forward again.
            Node(s, "Muzzle", &gun->transform(), {0, 0.32f, 0}, Quaternion::Euler(-90, 0, 0));
            break;
        }
        case 5:
            gun = &Mesh(s, name, PK::Cylinder, l.uniformDark, t, {0, 0, 0.08f}, {0.14f, 0.2f, 0.14f},
                        Quaternion::Euler(90, 0, 0))
                       .sceneObject();
            // Same turned frame as the flamethrower: the tube ends at y = 0.2, and the muzzle lies
            // 0.02 past it with the turn undone.
            Node(s, "Muzzle", &gun->transform(), {0, 0.22f, 0}, Quaternion::Euler(-90, 0, 0));
            break;
        case 6:
            gun = &Mesh(s, name, PK::Box, l.gun, t, {0, 0, 0.2f}, {0.1f, 0.1f, 0.8f}).sceneObject();
            Add(*gun, "Drum", PK::Cylinder, l.metal, {0, -0.08f, -0.05f}, {0.14f, 0.04f, 0.14f},
                Quaternion::Euler(0, 0, 90));
            Muzzle(*gun, 0.62f);
            break;
        default:
            break;
        }
        // Each of the seven passes has a case that sets the gun, so the pointer is never null
        // here. Raising the loop's limit needs a new case with it.
        gun->SetActive(false);
    }
}

// Handles for BuildVehicles to hang further parts on: tracks and armour on the body, muzzles on
// the holder, barrels and tubes on the gun. The scene owns the objects.
struct VehicleBody {
    SceneObject* body = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* gun = nullptr;
};

// A vehicle body: hull mesh, kinematic body, disabled solid box, its own animation; the gun holder at
// SoldierTree::kGunHolder, the gun (mesh, body, box) at kGun below it, the holder's last child the muzzle.
VehicleBody BuildVehicleBody(Scene& s, Transform* parent, const char* name, const SideLooks& l, Vector3 hull,
                             Vector3 gunSize, PK gunKind) {
    VehicleBody v;
    MeshRenderer& r = Mesh(s, name, PK::Box, l.hull, parent, {}, hull);
    // The node's origin stays on the ground while the drawn hull is lifted by half its height plus
    // 0.2 of clearance. The collider below repeats the same offset. For the tank, 0.5 high, the
    // centre is at 0.45 and the hull spans 0.2 to 0.7; the gun holder at 0.7 then sits on the
    // roof.
    r.meshOffset = {0, hull.y * 0.5f + 0.2f, 0};
    v.body = &r.sceneObject();
    v.body->SetLayer(GameLayers::Fallen);
    r.SetSharedMaterials({l.hull});
    Rigidbody& rb = v.body->AddComponent<Rigidbody>();
    // In contrast to the limbs of a figure, this body stays enabled and merely kinematic; only the
    // box is off while the vehicle is driving.
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    rb.SetMass(20);
    BoxCollider& box = v.body->AddComponent<BoxCollider>();
    box.SetSize(hull);
    box.SetCenter({0, hull.y * 0.5f + 0.2f, 0});
    box.SetEnabled(false);
    v.body->AddComponent<AnimController>().SetController("vehicle");
    v.body->AddComponent<AnimatorTriggers>();
    // Created before any other child of the body, which gives it the first place. Tracks, wheels
    // and armour are added by BuildVehicles afterwards.
    v.holder = &Node(s, "GunHolder", &v.body->transform(), {0, hull.y + 0.2f, 0});
    MeshRenderer& g = Mesh(s, "Gun", gunKind, l.hullDark, &v.holder->transform(), {0, 0.12f, 0}, gunSize);
    v.gun = &g.sceneObject();
    // The gun has its own body, mass and box, apart from the hull's, so the two can be handled
    // separately.
    Rigidbody& grb = v.gun->AddComponent<Rigidbody>();
    grb.SetIsKinematic(true);
    grb.SetUseGravity(false);
    grb.SetMass(5);
    BoxCollider& gbox = v.gun->AddComponent<BoxCollider>();
    gbox.SetSize(gunSize);
    gbox.SetEnabled(false);
    return v;
}

// A small seated figure riding a carrier, with a ragdoll of three parts.
void Passenger(Scene& s, Transform* parent, const SideLooks& l, const char* name, Vector3 pos) {
    // The outer node holds the seat position and the ragdoll component, the inner one the animated
    // figure, so animation works relative to the seat.
    SceneObject& p = Node(s, name, parent, pos);
    SceneObject& fig = Node(s, "Figure", &p.transform());
    fig.AddComponent<AnimController>();
    SceneObject& torso = Part<BoxCollider>(s, "Torso", PK::Box, l.uniform, &fig.transform(), {0, 0.25f, 0},
                                           {0.36f, 0.34f, 0.24f});
    SceneObject& hips = Part<BoxCollider>(s, "Hips", PK::Box, l.trousers, &fig.transform(), {0, 0.02f, 0},
                                          {0.32f, 0.14f, 0.22f});
    SceneObject& arm =
        Part<CapsuleCollider>(s, "Arm", PK::Capsule, l.uniform, &fig.transform(), {0.22f, 0.28f, 0.08f},
                              {0.1f, 0.14f, 0.1f}, Quaternion::Euler(-60, 0, 0));
    // Head and helmet are plain children of the torso without bodies of their own, so they go
    // wherever the torso falls.
    Add(torso, "Head", PK::Sphere, l.skin, {0, 0.32f, 0}, {0.3f, 0.3f, 0.3f});
    Add(torso, "Helmet", PK::Sphere, l.uniformDark, {0, 0.4f, 0}, {0.34f, 0.2f, 0.34f});
    p.AddComponent<SoldierRagdoll>().ragdollgo = {torso, hips, arm};
}

// The vehicle bodies turn in world space while the enemy's soldier is turned about y: its bodies sit
// turned back within their holder, so that they face the player's side whichever way they are turned.
void BuildVehicles(Scene& s, SceneObject& vehicles, const SideLooks& l, bool side) {
    // The three bodies become children 0 to 2 in the order tank, carrier, rocket launcher;
    // together with the seven foot kinds they make up the ten of SoldierKinds.
    Transform* t = &vehicles.transform();
    // Tank: wide hull, turret with a long barrel, two tracks.
    VehicleBody tank =
        BuildVehicleBody(s, t, "Tank", l, {1.5f, 0.5f, 2.1f}, {0.9f, 0.34f, 0.9f}, PK::Cylinder);
    Add(*tank.gun, "Barrel", PK::Cylinder, l.gun, {0, 0.05f, 0.75f}, {0.13f, 0.5f, 0.13f},
        Quaternion::Euler(90, 0, 0));
    // Hung on the holder, not the gun, to be the holder's last child. Its height is the gun's 0.12
    // plus the barrel's 0.05, and z = 1.3 lies just past the barrel's end at 0.75 + 0.5 = 1.25.
    Node(s, "Muzzle", &tank.holder->transform(), {0, 0.17f, 1.3f});
    Mesh(s, "TrackL", PK::Box, l.tracks, &tank.body->transform(), {-0.82f, 0.3f, 0}, {0.32f, 0.46f, 2.25f});
    Mesh(s, "TrackR", PK::Box, l.tracks, &tank.body->transform(), {0.82f, 0.3f, 0}, {0.32f, 0.46f, 2.25f});
    tank.body->SetActive(false);

    // Carrier: tall boxy hull on wheels, a machine gun with its gunner, a rider at the back, side armour.
    VehicleBody apc = BuildVehicleBody(s, t, "Carrier", l, {1.3f, 0.8f, 2.3f}, {0.12f, 0.12f, 0.7f}, PK::Box);
    Node(s, "Muzzle", &apc.holder->transform(), {0, 0.12f, 0.4f});
    // The riders where SoldierTree::kCarrierGunner and kCarrierRider find them; the armour plates after them.
    Passenger(s, &apc.gun->transform(), l, "Gunner", {0, -0.05f, -0.45f});
    // The second child of the body, after the gun holder, which is what makes the armour plates
    // children 2 and 3. The gunner hangs on the gun and doesn't count here. Anything new on the
    // body belongs after the plates.
    Passenger(s, &apc.body->transform(), l, "Rider", {0.3f, 1.0f, -0.75f});
    Mesh(s, "ArmourL", PK::Box, l.hullDark, &apc.body->transform(), {-0.7f, 0.55f, 0},
         {0.08f, 0.5f, 2.0f}); // 2
    Mesh(s, "ArmourR", PK::Box, l.hullDark, &apc.body->transform(), {0.7f, 0.55f, 0},
         {0.08f, 0.5f, 2.0f}); // 3
    // Six wheels: x is 0.62 to either side, z is -0.75, 0 and 0.75. The turn about z lays each
    // cylinder's axis across the vehicle like an axle.
    for (int w = 0; w < 3; ++w)
        for (int sgn : {-1, 1})
            Mesh(s, "Wheel", PK::Cylinder, l.tracks, &apc.body->transform(),
                 {0.62f * static_cast<float>(sgn), 0.22f, -0.75f + 0.75f * static_cast<float>(w)},
                 {0.42f, 0.1f, 0.42f}, Quaternion::Euler(0, 0, 90));
    Mesh(s, "Windshield", PK::Box, l.glass, &apc.body->transform(), {0, 0.85f, 1.16f}, {1.0f, 0.25f, 0.04f});
    apc.body->SetActive(false);

    // Rocket launcher: tracked hull carrying a tilted rack of rocket tubes.
    VehicleBody rl =
        BuildVehicleBody(s, t, "RocketLauncher", l, {1.4f, 0.45f, 2.2f}, {1.1f, 0.45f, 1.2f}, PK::Box);
    // A negative pitch raises the front, so the rack points 20 degrees upwards. Tubes and tips are
    // children of the gun and tilt with it; the muzzle is on the holder and stays level.
    rl.gun->transform().SetLocalRotation(Quaternion::Euler(-20, 0, 0));
    // Two rows of three: x is -0.35, 0 and 0.35, y is -0.08 and 0.12. Each tube is 1.2 long around
    // z = 0.1 and ends at 0.7, where the plate of tips closes the front.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Add(*rl.gun, "Tube", PK::Cylinder, l.metal,
                {-0.35f + 0.35f * static_cast<float>(col), -0.08f + 0.2f * static_cast<float>(row), 0.1f},
                {0.22f, 0.6f, 0.22f}, Quaternion::Euler(90, 0, 0));
    Add(*rl.gun, "Tips", PK::Box, l.rocketTip, {0, 0.02f, 0.72f}, {1.0f, 0.4f, 0.05f});
    Node(s, "Muzzle", &rl.holder->transform(), {0, 0.3f, 0.8f});
    Mesh(s, "TrackL", PK::Box, l.tracks, &rl.body->transform(), {-0.78f, 0.3f, 0}, {0.3f, 0.46f, 2.3f});
    Mesh(s, "TrackR", PK::Box, l.tracks, &rl.body->transform(), {0.78f, 0.3f, 0}, {0.3f, 0.46f, 2.3f});
    rl.body->SetActive(false);
    // Turning the bodies themselves carries every child along, so the parts above can be placed
    // the same way for both sides.
    if (!side)
        for (SceneObject* body : {tank.body, apc.body, rl.body})
            body->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
}

// Creates one looping effect per table row, switched off, and appends each to the controller's
// list. The row number is therefore the effect's index, so reordering the table would show the
// wrong effect for a state.
void BuildHeadEffects(Scene& s, SceneObject& holder, SoldierHeadParticleController& heads) {
    struct Look {
        const char* name;
        Color color;
    } looks[] = {
        {"Poison", Color::FromHex(0x7bc043)},       {"Stun", Color::FromHex(0xffe14a)},
        {"ShieldBroke", Color::FromHex(0xb0b8c0)},  {"CommanderBuff", Color::FromHex(0xff4fd8)},
        {"TrenchShield", Color::FromHex(0x46c8ff)}, {"WaterParticle", Color::FromHex(0x3a86d8)},
    };
    for (const Look& look : looks) {
        SceneObject& o = Node(s, look.name, &holder.transform());
        ParticleEffect& p = o.AddComponent<ParticleEffect>();
        p.loop = true;
        // Eight particles a second living up to 0.8 s give six or seven at once, which keeps many
        // soldiers cheap; the cap of 12 is not reached.
        p.emissionRate = 8;
        p.startSpeed = {0.3f, 0.6f};
        p.startLifetime = {0.5f, 0.8f};
        p.startSize = {0.1f, 0.16f};
        p.startColor = look.color;
        p.shapeRadius = 0.25f;
        p.fadeOut = true;
        p.maxParticles = 12;
        o.SetActive(false);
        heads.HeadParticles.emplace_back(&p);
    }
}

} // namespace

Template BattleSoldierTemplate(bool side, const SoldierKinds& tuning, const BattleEffects& fx,
                               const LevelDifficulty& difficulty) {
    // Made once and held by a shared pointer, so every copy of the build function and every
    // soldier built by it uses the same materials. Creating them inside the function would give
    // each soldier its own set and end the sharing.
    auto looks = std::make_shared<SideLooks>(SideLooks::Make(side));
    const ProjectileTemplates shots = ProjectileTemplates::Make(side);
    Quaternion facing = side ? Quaternion::identity() : Quaternion::Euler(0, 180, 0);
    // The build function may run long after this call returns, so it captures the tuning, effects
    // and difficulty by value, not as the references passed in. The facing goes to the template as
    // its last argument, separate from the build.
    return Template(
        side ? "PlayerSoldier" : "EnemySoldier",
        [looks, tuning, fx, shots, side, difficulty](SceneObject& root) {
            Scene& s = root.scene();
            const SideLooks& l = *looks;
            root.SetTag("Soldier");
            // Puts the soldier on its own side's layer. The attack control gets the opponents'
            // layers further down, so both settings must follow the same side flag.
            root.SetLayer(GameLayers::OfSide(side));

            // The components are added first and filled in at the end, when the children they
            // refer to exist. The combat component is needed in between, because BuildGuns stores
            // the flamethrower's two effects in it.
            SoldierBehaviour& hub = root.AddComponent<SoldierBehaviour>();
            SoldierMovement& movement = root.AddComponent<SoldierMovement>();
            SoldierAttackControl& attack = root.AddComponent<SoldierAttackControl>();
            SoldierCombat& combat = root.AddComponent<SoldierCombat>();
            SoldierType& type = root.AddComponent<SoldierType>();
            root.AddComponent<SoldierAnimatorController>();
            SoldierRagdoll& ragdoll = root.AddComponent<SoldierRagdoll>();
            SoldierHeadParticleController& heads = root.AddComponent<SoldierHeadParticleController>();
            Rigidbody& rb = root.AddComponent<Rigidbody>();
            // Kinematic, so collisions and gravity don't move the soldier.
            rb.SetIsKinematic(true);
            rb.SetUseGravity(false);
            CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
            // While the soldier lives, this capsule stands for the whole figure, whose limb
            // colliders are off. Height 2 around y = 1 reaches from the feet to 2.0.
            capsule.SetRadius(0.45f);
            capsule.SetHeight(2.0f);
            capsule.SetCenter({0, 1.0f, 0});
            root.AddComponent<AnimController>().SetController("soldier_root");

            // The children in SoldierTree's order. SoldierTree::kFigure: the figure.
            Figure fig = BuildFigure(s, &root.transform(), l, "Figure");
            // At 1.5 times its size the figure's head ends at 1.41 * 1.5 = 2.1, a little above the
            // capsule and below the health bar at 2.3.
            fig.root->transform().SetLocalScale(Vector3::one() * 1.5f);
            fig.root->AddComponent<AnimController>().SetController("soldier");
            fig.root->AddComponent<AnimatorTriggers>();
            // Skins hang on the chest and helmets on the head, so they follow those parts both in
            // animation and when the ragdoll falls. The guns hang on the figure itself.
            SceneObject& skins = Node(s, "Skins", &fig.chest->transform());
            BuildSkins(s, skins, l);
            SceneObject& helmets = Node(s, "Helmets", &fig.head->transform(), {0, 0.05f, 0});
            BuildHelmets(s, helmets, l);
            SceneObject& guns = Node(s, "Guns", &fig.root->transform(), {0.26f, 0.74f, 0.28f});
            guns.SetLayer(GameLayers::Fallen);
            // The holder has its own body and box for all the guns together, both off for now. It
            // isn't among the figure's parts, so the ragdoll's list below does not cover it.
            Rigidbody& gunRb = guns.AddComponent<Rigidbody>();
            gunRb.SetIsKinematic(true);
            gunRb.SetEnabled(false);
            BoxCollider& gunBox = guns.AddComponent<BoxCollider>();
            gunBox.SetSize({0.1f, 0.1f, 0.6f});
            gunBox.SetEnabled(false);
            BuildGuns(s, guns, l, combat);
            ragdoll.ragdollgo = fig.parts;

            // SoldierTree::kVehicles: the vehicle bodies.
            SceneObject& vehicles = Node(s, "Vehicles", &root.transform());
            vehicles.transform().SetLocalScale(Vector3::one() * 1.2f);
            BuildVehicles(s, vehicles, l, side);

            // SoldierTree::kHealthBar, kExpBar, kHeadEffects.
            Canvas& hc = UiBuild::WorldCanvas(s, "HealthBar", &root.transform(), {0, 2.3f, 0}, {0.9f, 0.14f});
            Image& back = UiBuild::Panel(s, "Back", hc.transform(), {0.5f, 0.5f}, {0, 0}, {0.9f, 0.14f},
                                         Color(0, 0, 0, 0.6f), "rounded", 0.07f);
            // Green for the player's side and red for the enemy's. The image is smaller than its
            // dark back by 0.03 at each end, and its fill amount, not its size, shows the health.
            Image& fill =
                UiBuild::Panel(s, "Fill", back.transform(), {0.5f, 0.5f}, {0, 0}, {0.84f, 0.09f},
                               side ? Color::FromHex(0x4cd964) : Color::FromHex(0xff3b30), "rounded", 0.045f);
            fill.fillMethod = UiFill::Horizontal;
            hc.sceneObject().SetActive(false);
            // Sits 0.2 above the health bar; with half heights of 0.07 and 0.06 that leaves a gap
            // of 0.07 when both are visible.
            Canvas& ec = UiBuild::WorldCanvas(s, "ExpBar", &root.transform(), {0, 2.5f, 0}, {0.9f, 0.12f});
            Slider& exp = UiBuild::BarSlider(s, "Exp", ec.transform(), {0.5f, 0.5f}, {0, 0}, {0.8f, 0.1f},
                                             Color(0, 0, 0, 0.5f), Palette::GatePower);
            AnimController& expAnim = ec.sceneObject().AddComponent<AnimController>();
            expAnim.SetController("exp_bar");
            ec.sceneObject().SetActive(false); // the experience gains that open it come with progression
            SceneObject& headFx = Node(s, "HeadEffects", &root.transform(), {0, 2.4f, 0});
            BuildHeadEffects(s, headFx, heads);

            // Authored values.
            hub.spawnParticle = fx.spawnPuff;
            hub.levelUpParticle = fx.levelUp;
            hub.expSliderAnim = expAnim;
            hub.expSlider = exp;
            hub.sliderSpeed = tuning.sliderSpeed;
            hub.neededExp = tuning.neededExp;

            // The sign of the walk along z, which must agree with the template's facing: the
            // player's soldiers look and walk towards +z, the enemy's towards -z.
            movement.direction = side ? 1 : -1;
            // Rises from 0 to 1 at half the jump and falls back to 0, so the soldier lands at the
            // height it left. Zero slopes at all three keys make take-off, peak and landing
            // smooth.
            movement.jumpCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});

            attack.EnemyLayer = GameLayers::OpponentsOf(side);
            // Copied element by element because the tuning uses fixed arrays and the component a
            // resizable list. The index stays the soldier kind, 0 to 9, here and in the combat
            // lists below.
            attack.size.assign(tuning.rangeBoxes.begin(), tuning.rangeBoxes.end());

            combat.DamageParticle = fx.damage;
            combat.GunParticle = fx.gunFlash;
            combat.GunParticle2 = fx.gunFlash2;
            combat.GrenadeGunParticle = fx.grenadeThrow;
            combat.BloodParticle = fx.blood;
            combat.SparkParticle = fx.spark;
            // Gets the canvas's object and not the canvas, since the bar is shown and hidden by
            // switching that object; the fill is passed separately to set its amount.
            combat.healtCanvas = hc.sceneObject();
            combat.healthFill = fill;
            combat.rocketLauncherAmmo = shots.rocket;
            combat.tankRocketLauncherAmmo = shots.tankShell;
            combat.apcAmmo = shots.apcShot;
            combat.grenade = shots.grenade;
            combat.damageValues.assign(tuning.damageValues.begin(), tuning.damageValues.end());
            combat.defenceValues.assign(tuning.defenceValues.begin(), tuning.defenceValues.end());
            combat.healthValues.assign(tuning.healthValues.begin(), tuning.healthValues.end());
            combat.attackValues.assign(tuning.attackValues.begin(), tuning.attackValues.end());
            combat.attackDelays.assign(tuning.attackDelays.begin(), tuning.attackDelays.end());
            // Taken from the level's difficulty, unlike the tables above, and applied the same way
            // whichever side is being built.
            combat.levelUpHealthLoss = difficulty.levelUpHealthLoss;
            combat.levelUpAttackLoss = difficulty.levelUpAttackLoss;
            AnimController& gunAnim = guns.AddComponent<AnimController>();
            gunAnim.SetController("soldier_gun");
            combat.gunAnim = gunAnim;

            // The second slot is an empty reference, which keeps this list as long as the two dead
            // materials on the next line. Code that walks the list has to allow for it.
            type.soldierAllMats = {Ref<Renderer>(fig.body), Ref<Renderer>()};
            type.soldierAllDeadMats = {l.dead, l.deadGun};
            // The normal uniform comes first and the poisoned one second, so the first entry is
            // also the way back when the poison ends.
            type.soldierPoisonMats = {l.uniform, l.poison};
            type.soldierHitMats = l.hit;
            type.mechanicPaletteMat = l.tracks;
            // One entry here and in the hit list, matching the single material BuildVehicleBody
            // gives the hull.
            type.mechanicMats = {l.hull};
            type.soldierMechanizeHitMats = {l.hitHull};
            // Skins, helmets and guns are passed as their parent nodes, whose children stand in
            // index order.
            type.soldierSkins = skins;
            type.soldierHelmets = helmets;
            type.soldierGuns = guns;
            // Every soldier starts as the tower's kind, which SoldierKinds::Load limits to 0 to 6,
            // so it is a foot soldier with a skin and a gun of its own.
            type.soldierIndex = tuning.towerSoldierIndex;
            // Both counts must equal the loop limits in BuildSkins and BuildGuns; adding a foot
            // kind means changing all of them together.
            type.soldierSkinCount = 7;
            type.soldierGunCount = 7;
        },
        {}, facing);
}

} // namespace content

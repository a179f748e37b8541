/*
 * Builds three separate pieces of a level scene. Each function creates a root object, hangs drawn
 * shapes or images under it, then attaches the behaviours and hands them the nodes and numbers
 * they work with. The practice target and the messenger stand in the world, while the hand lives
 * on a screen canvas of its own. The functions pass nothing to one another.
 */
#include "content/FieldExtras.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/GameLayers.h"
#include "game/battlefield/EnemyBehaviour.h"
#include "game/battlefield/HandController.h"
#include "game/battlefield/MovementHandler.h"
#include "game/battlefield/PlayerBehaviour.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

void BuildPracticeTarget(Scene& s) {
    MaterialRef straw = Material::Create("Straw", Color::FromHex(0xd9b45a));
    MaterialRef post = Material::Create("Post", Color::FromHex(0x6b4a2a));
    MaterialRef ring = Material::Create("TargetRing", Color::FromHex(0xd8261c));
    SceneObject& dummy = s.CreateObject("PracticeTarget");
    dummy.transform().SetPositionAndRotation({-9, 0, 6}, Quaternion::Euler(0, 20, 0));
    dummy.transform().SetLocalScale(Vector3::one() * 1.8f); // big enough to hit with a finger
    // The "Enemy" layer the taps are cast against is the enemy side's.
    dummy.SetLayer(GameLayers::Enemy);
    // Places and sizes of the parts are in the dummy's own units and grow with its scale: the head
    // at 2.25 stands 4.05 above the ground.
    Shapes::Mesh(s, "Post", PK::Cylinder, post, &dummy.transform(), {0, 0.7f, 0}, {0.14f, 1.4f, 0.14f});
    Shapes::Mesh(s, "Body", PK::Capsule, straw, &dummy.transform(), {0, 1.5f, 0}, {0.7f, 0.8f, 0.5f});
    Shapes::Mesh(s, "Head", PK::Sphere, straw, &dummy.transform(), {0, 2.25f, 0}, {0.45f, 0.45f, 0.45f});
    // The flat cylinder is turned a quarter about x so its round face looks along z, and sits just
    // outside the body, whose half depth is 0.25.
    Shapes::Mesh(s, "Ring", PK::Cylinder, ring, &dummy.transform(), {0, 1.55f, -0.26f}, {0.45f, 0.03f, 0.45f},
                 Quaternion::Euler(90, 0, 0));
    BoxCollider& box = dummy.AddComponent<BoxCollider>();
    box.SetSize({1.2f, 2.6f, 1.2f});
    // Half the box's height, so the box starts at the ground and reaches 2.6, just over the head's
    // top at 2.475.
    box.SetCenter({0, 1.3f, 0});
    dummy.AddComponent<EnemyBehaviour>().maxHp = 20;
    dummy.AddComponent<PlayerBehaviour>().baseDamage = 1; // its camera: the main one, found at start
}

void BuildMessenger(Scene& s) {
    MaterialRef coat = Material::Create("MessengerCoat", Palette::PlayerBlue);
    MaterialRef skin = Material::Create("MessengerSkin", Palette::Skin);
    SceneObject& runner = s.CreateObject("Messenger");
    runner.transform().SetPosition({-10, 0, 1});
    runner.transform().SetLocalScale(Vector3::one() * 1.5f);
    // The nesting keeps the movers apart: MovementHandler sits on the root and is given this
    // child, while the animation controller works on the Body below it.
    SceneObject& player = Shapes::Node(s, "Runner", &runner.transform());
    SceneObject& body = Shapes::Node(s, "Body", &player.transform());
    Shapes::Add(body, "Coat", PK::Capsule, coat, {0, 0.55f, 0}, {0.35f, 0.45f, 0.3f});
    Shapes::Add(body, "Head", PK::Sphere, skin, {0, 1.15f, 0}, {0.26f, 0.26f, 0.26f});
    AnimController& anim = body.AddComponent<AnimController>();
    anim.SetController("runner");
    MovementHandler& m = runner.AddComponent<MovementHandler>();
    m.player = player;
    m.anim = anim;
    m.speed = 0.25f;
    m.swerveRange = 1.2f;
    m.swerveSpeed = 1;
    m.rotationSpeed = 0.15f;
}

void BuildHand(Scene& s) {
    Canvas& canvas = UiBuild::ScreenCanvas(s, "HandCanvas", 100);
    Image& palm = UiBuild::Panel(s, "Hand", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {70, 70},
                                 Color(1, 1, 1, 0.92f), "coin", 0);
    // The finger spans 20 to 76 above the palm's centre, so it overlaps the palm, which ends at
    // 35, and leaves no gap.
    Image& finger = UiBuild::Panel(s, "Finger", palm.transform(), {0.5f, 0.5f}, {-8, 48}, {24, 56},
                                   Color(1, 1, 1, 0.92f), "rounded", 12);
    Image& nail = UiBuild::Panel(s, "Tip", finger.transform(), {0.5f, 1}, {0, -12}, {14, 12},
                                 Color(0.2f, 0.2f, 0.25f, 0.6f), "rounded", 6);
    for (Image* i : {&palm, &finger, &nail})
        i->raycastTarget = false; // the hand never takes a press
    // The animation and the hand controller both go on the palm; the finger and the tip are its
    // descendants and move with it.
    AnimController& anim = palm.sceneObject().AddComponent<AnimController>();
    anim.SetController("hand");
    HandController& hand = palm.sceneObject().AddComponent<HandController>();
    hand._animator = anim;
    hand._hideMouse = true;
    hand._swayActive = true;
    hand.intensity = 6;
    hand.smooth = 8;
}

} // namespace content

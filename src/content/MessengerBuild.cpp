/*
 * Builds a small runner out of a capsule and a sphere, nested as Messenger, Runner and Body.
 * MovementHandler sits on the outer object and is given the inner Runner and the animation on
 * Body, so each level of the nest has a transform of its own.
 */
#include "content/MessengerBuild.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "game/battlefield/MovementHandler.h"
#include "platform/anim/AnimController.h"
#include "platform/render/Material.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

void BuildMessenger(Scene& s) {
    MaterialRef coat = Material::Create("MessengerCoat", Palette::PlayerBlue);
    MaterialRef skin = Material::Create("MessengerSkin", Palette::Skin);
    SceneObject& runner = s.CreateObject("Messenger");
    // The lane is 13 wide, so x -10 is 3.5 outside its edge, on the grass.
    runner.transform().SetPosition({-10, 0, 1});
    runner.transform().SetLocalScale(Vector3::one() * 1.5f);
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

} // namespace content

#include "content/TutorialBuild.h"
#include "content/LevelLayout.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/anim/AnimController.h"
#include "platform/render/LineRenderer.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

namespace {

// Every hint stands in one place, over the far half of the lane (at a share of the screen's height, as the
// lane is on every screen shape), so that two can never overlap; its text shrinks to fit its panel.
constexpr Vector2 kHintAnchor{0.5f, 0.66f};

TextLabel& Hint(Scene& s, Transform& root, const char* name, const char* text) {
    Image& panel =
        UiBuild::Panel(s, name, root, kHintAnchor, {0, 0}, {900, 150}, Palette::Panel, "rounded", 40);
    panel.raycastTarget = false;
    TextLabel& t = UiBuild::Text(s, "Text", panel.transform(), {0.5f, 0.5f}, {0, 0}, {840, 130}, text, 64,
                                 Palette::Coin);
    t.raycastTarget = false;
    t.shrinkToFit = true;
    panel.sceneObject().SetActive(false);
    return t;
}

} // namespace

TutorialBehaviour& BuildTutorial(Scene& s) {
    SceneObject& o = s.CreateObject("Tutorial");
    TutorialBehaviour& tutorial = o.AddComponent<TutorialBehaviour>();

    Canvas& canvas = UiBuild::ScreenCanvas(s, "TutorialCanvas", 5);
    Transform& root = canvas.transform();
    // The instruction line of the drag step is a hint like the others, shown while it has text.
    TextLabel& line = Hint(s, root, "DragHint", "");
    line.color = Color::white();
    SceneObject& gates = Hint(s, root, "BuyGatesHint", "BUY TWO DOORS").transform().parent()->sceneObject();
    SceneObject& bar =
        Hint(s, root, "SpawnBarHint", "TAP FAST TO FILL THE BAR").transform().parent()->sceneObject();

    // The hand hovers over the first tile; its drag animation slides it onto the second.
    const float tileZ = LevelLayout::kPlayerBaseZ + 3.0f;
    MaterialRef skin = Material::Create("HandSkin", Color::FromHex(0xfff4e6));
    skin->unlit = true;
    MaterialRef cuff = Material::Create("HandCuff", Palette::Coin);
    cuff->unlit = true;
    // In front of the first gate, the finger slants down onto its pad; the cuff trails towards the camera.
    SceneObject& hand = Shapes::Node(s, "TutorialHand", nullptr, {-4.6f, 0.5f, tileZ - 1.9f});
    SceneObject& moving = Shapes::Node(s, "Pointer", &hand.transform());
    Shapes::Mesh(s, "Palm", PK::Sphere, skin, &moving.transform(), {0, 1.0f, -0.3f}, {1.5f, 1.2f, 1.5f});
    Shapes::Mesh(s, "Finger", PK::Capsule, skin, &moving.transform(), {0, 0.8f, 0.9f}, {0.5f, 1.6f, 0.5f},
                 Quaternion::Euler(-60, 0, 0));
    Shapes::Mesh(s, "Cuff", PK::Cylinder, cuff, &moving.transform(), {0, 1.3f, -1.2f}, {1.2f, 0.3f, 1.2f},
                 Quaternion::Euler(-60, 0, 0));
    moving.AddComponent<AnimController>().SetController("tutorial_hand");
    hand.SetActive(false);

    SceneObject& lineObject = s.CreateObject("GuideLine");
    LineRenderer& lr = lineObject.AddComponent<LineRenderer>();
    lr.width = 0.6f;
    lr.pattern = LinePattern::Dashes;
    lr.SetSharedMaterial(Material::Create("GuideLine", Color(1, 1, 1, 0.95f)));
    lr.castShadows = false;
    lr.SetEnabled(false);

    tutorial.tutorialText = line;
    tutorial.tutorialTextHolder = line.transform().parent()->sceneObject();
    tutorial.hintCanvas = canvas.sceneObject();
    tutorial.lR = lr;
    tutorial.TutorialObjects = {gates, nullptr, bar};
    tutorial.TutorialArrow = hand;
    tutorial.handOffset = hand.transform().position() - Vector3{-4.6f, 0, tileZ};
    return tutorial;
}

void RevealWithTutorial(TutorialBehaviour& tutorial, SceneObject& object) {
    tutorial.TutorialObjects[1] = object;
}

} // namespace content

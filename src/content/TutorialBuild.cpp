#include "content/TutorialBuild.h"
#include "content/Palette.h"
#include "content/PointerHandBuild.h"
#include "content/UiBuild.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/anim/AnimController.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/FollowElement.h"

namespace content {

using namespace platform;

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
    // With it, a hand over the button that buys them, wherever the screen's shape puts that button (the
    // level's wiring names it), tapping it from above.
    RectLayout& pointer =
        UiBuild::Element(s, "BuyGatesPointer", gates.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    pointer.sceneObject().AddComponent<FollowElement>();
    RectLayout& bob = UiBuild::Element(s, "Bob", pointer.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    bob.sceneObject().AddComponent<AnimController>().SetController("pointer_bob");
    RectLayout& down = UiBuild::Element(s, "Look", bob.transform(), {0.5f, 0.5f}, {0, 90}, {0, 0});
    down.transform().SetLocalRotation(Quaternion::Euler(0, 0, 180));
    down.transform().SetLocalScale({1.2f, 1.2f, 1});
    HandShape(s, down.transform(), Color::white(), Color::FromHex(0xd9dde6));
    SceneObject& bar =
        Hint(s, root, "SpawnBarHint", "TAP FAST TO FILL THE BAR").transform().parent()->sceneObject();

    // The hand that shows the drag: on the hint canvas, over the field and the buttons, placed each frame on
    // the gate to pick up; its pointer slides along its own x by kHandSlide units (tutorial_hand), which
    // the tutorial stretches to the way from that gate to the tile it goes to.
    RectLayout& hand = UiBuild::Element(s, "TutorialHand", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectLayout& moving = UiBuild::Element(s, "Pointer", hand.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    moving.sceneObject().AddComponent<AnimController>().SetController("tutorial_hand");
    RectLayout& shape = UiBuild::Element(s, "Shape", moving.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Larger than the cursor's hand, and white, so the two never pass for each other.
    RectLayout& look = UiBuild::Element(s, "Look", shape.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    look.transform().SetLocalScale({1.3f, 1.3f, 1});
    HandShape(s, look.transform(), Color::white(), Color::FromHex(0xd9dde6));
    hand.sceneObject().SetActive(false);

    SceneObject& lineObject = s.CreateObject("GuideLine");
    LineRenderer& lr = lineObject.AddComponent<LineRenderer>();
    lr.width = 0.6f;
    lr.pattern = LinePattern::Dashes;
    // Drawn over the gates it joins: they stand on both of its ends, and side by side they would hide it.
    lr.SetSharedMaterial(Material::Create("GuideLine", Color(1, 1, 1, 0.95f), Material::kOverlayQueue));
    lr.castShadows = false;
    lr.SetEnabled(false);

    tutorial.tutorialText = line;
    tutorial.tutorialTextHolder = line.transform().parent()->sceneObject();
    tutorial.hintCanvas = canvas.sceneObject();
    tutorial.lR = lr;
    tutorial.TutorialObjects = {gates, nullptr, bar};
    tutorial.TutorialArrow = hand.sceneObject();
    return tutorial;
}

void PointTutorialAt(TutorialBehaviour& tutorial, SceneObject& button) {
    SceneObject* gates = tutorial.TutorialObjects[0].Get();
    Transform* pointer = gates ? gates->transform().Find("BuyGatesPointer") : nullptr;
    if (auto* follow = pointer ? pointer->sceneObject().GetComponent<FollowElement>() : nullptr)
        follow->target = RectLayout::GetOrAdd(button);
}

void RevealWithTutorial(TutorialBehaviour& tutorial, SceneObject& object) {
    tutorial.TutorialObjects[1] = object;
}

} // namespace content

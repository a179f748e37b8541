#include "content/PointerHandBuild.h"
#include "content/UiBuild.h"
#include "game/battlefield/HandController.h"
#include "platform/anim/AnimController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform;

namespace {

const Color kSkin = Color::FromHex(0xffe2c6);
const Color kShade = Color::FromHex(0xe9b994);
const Color kOutline(0.12f, 0.08f, 0.06f, 0.85f);

// One part of the hand: a rounded shape with a dark rim around it, so that it reads on sand and on grass.
void Part(Scene& s, Transform& hand, const char* name, Vector2 at, Vector2 size, float turn, Color color) {
    const float rim = 5;
    Image& edge =
        UiBuild::Panel(s, std::string(name) + "Rim", hand, {0.5f, 0.5f}, at,
                       {size.x + 2 * rim, size.y + 2 * rim}, kOutline, "rounded", (size.x + 2 * rim) / 2);
    Image& part =
        UiBuild::Panel(s, name, edge.transform(), {0.5f, 0.5f}, {0, 0}, size, color, "rounded", size.x / 2);
    if (turn != 0) edge.transform().SetLocalRotation(Quaternion::Euler(0, 0, turn));
    edge.raycastTarget = part.raycastTarget = false; // the hand never takes a press
}

} // namespace

void HandShape(Scene& s, Transform& t, Color skin, Color shade) {
    // Back to front: the curled fingers and the thumb behind the palm, the pointing finger over it.
    Part(s, t, "Ring", {44, -66}, {22, 40}, 0, shade);
    Part(s, t, "Little", {60, -74}, {19, 32}, 0, shade);
    Part(s, t, "Middle", {27, -62}, {23, 44}, 0, shade);
    Part(s, t, "Thumb", {-18, -96}, {24, 48}, 48, skin);
    Part(s, t, "Palm", {26, -104}, {76, 66}, 0, skin);
    Part(s, t, "Index", {2, -34}, {25, 70}, 0, skin);
}

// The hand in place of the system cursor: the tip of its pointing finger is the pointer, and the hand
// lies below and to the right of it, so what it points at stays in sight.
void BuildHand(Scene& s) {
    Canvas& canvas = UiBuild::ScreenCanvas(s, "HandCanvas", 100);
    RectLayout& hand = UiBuild::Element(s, "Hand", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    HandShape(s, hand.transform(), kSkin, kShade);
    AnimController& anim = hand.sceneObject().AddComponent<AnimController>();
    anim.SetController("hand");
    HandController& controller = hand.sceneObject().AddComponent<HandController>();
    controller._animator = anim;
    controller._hideMouse = true;
    controller._swayActive = true;
    controller.intensity = 6;
    controller.smooth = 8;
}

} // namespace content

#include "content/PointerHandBuild.h"
#include "content/UiBuild.h"
#include "game/battlefield/HandController.h"
#include "platform/anim/AnimController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform;

void BuildHand(Scene& s) {
    Canvas& canvas = UiBuild::ScreenCanvas(s, "HandCanvas", 100);
    Image& palm = UiBuild::Panel(s, "Hand", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {70, 70},
                                 Color(1, 1, 1, 0.92f), "coin", 0);
    Image& finger = UiBuild::Panel(s, "Finger", palm.transform(), {0.5f, 0.5f}, {-8, 48}, {24, 56},
                                   Color(1, 1, 1, 0.92f), "rounded", 12);
    Image& nail = UiBuild::Panel(s, "Tip", finger.transform(), {0.5f, 1}, {0, -12}, {14, 12},
                                 Color(0.2f, 0.2f, 0.25f, 0.6f), "rounded", 6);
    for (Image* i : {&palm, &finger, &nail})
        i->raycastTarget = false; // the hand never takes a press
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

/*
 * Takes one toggle through taps, direct sets and a tap while disabled, checking that its mark and
 * listener calls follow its state.
 */
#include "platform/ui/Toggle.h"
#include "UiFixture.h"
#include "platform/ui/Image.h"
#include <vector>

using namespace platform;

TEST_F(UiTest, AToggleFlipsOnClickAndShowsItsMarkOnlyWhileOn) {
    Canvas& canvas = MakeCanvas();
    RectLayout& r = MakeBox(canvas.transform(), "toggle", {0, 0}, {200, 100});
    // The toggle comes before its image: the image still becomes its target graphic.
    Toggle& toggle = r.sceneObject().AddComponent<Toggle>();
    r.sceneObject().AddComponent<Image>();
    Image& mark = MakeBox(r.transform(), "mark", {0, 0}, {50, 50}).sceneObject().AddComponent<Image>();
    // Keeps the mark from taking the taps at its centre, which then land on the toggle's own
    // image.
    mark.raycastTarget = false;
    toggle.graphic = Ref<Graphic>(mark);
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    Frames(1);
    // A new toggle starts on, so the first tap turns it off.
    EXPECT_TRUE(mark.enabled());

    Tap(540, 960);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.enabled());
    Tap(540, 960);
    toggle.SetIsOn(true); // already on: no call
    toggle.SetIsOnWithoutNotify(false);
    // Only the two taps are logged; the silent set still hides the mark.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mark.enabled());

    toggle.SetInteractable(false);
    Tap(540, 960);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggle.targetGraphic.Get(), r.sceneObject().GetComponent<Image>());
    EXPECT_EQ(toggle.targetGraphic->tint(), toggle.colors.disabledColor);
}

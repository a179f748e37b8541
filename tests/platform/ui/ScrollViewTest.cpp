#include "platform/ui/ScrollView.h"
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

// A 600 x 800 scroll view in the middle of the canvas (pixels 560 to 1360 high) over a 2000-high list
// whose top starts at the view's top; a button near the top of the list.
class ScrollViewTest : public UiTest {
protected:
    ScrollViewTest() {
        Canvas& canvas = MakeCanvas();
        RectLayout& r = MakeBox(canvas.transform(), "scroll", {0, 0}, {600, 800});
        r.sceneObject().AddComponent<Image>();
        view = &r.sceneObject().AddComponent<ScrollView>();
        RectLayout& viewport = MakeBox(r.transform(), "viewport", {0, 0}, {0, 0});
        viewport.Stretch();
        content = &MakeRect(viewport.transform(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        RectLayout& b = MakeRect(content->transform(), "button", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                 {0, -100}, {300, 100});
        b.sceneObject().AddComponent<Image>();
        button = &b.sceneObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        view->content = Ref<RectLayout>(content);
        view->viewport = Ref<RectLayout>(viewport);
        view->horizontal = false;
        Frames(1);
    }

    float Y() const { return content->anchoredPosition().y; }

    ScrollView* view = nullptr;
    RectLayout* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DraggingScrollsTheContentAndCancelsTheButtonsClick) {
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
    view->inertia = false;
    Down(540, 1260);
    EXPECT_TRUE(button->isPressed());
    MoveTo(545, 1265); // within the drag threshold: still a press
    EXPECT_EQ(Y(), 0.0f);
    MoveTo(700, 1300); // the drag starts here
    EXPECT_FALSE(button->isPressed());
    MoveTo(800, 1400);
    EXPECT_EQ(Y(), 100.0f);
    EXPECT_EQ(content->anchoredPosition().x, 0.0f); // horizontal scrolling is off
    Up(800, 1400);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f - 100.0f / 1200.0f, 1e-5f);

    // A tap still clicks (the button has moved up with the list, half out of view).
    Tap(540, 1330);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, NormalizedPositionPlacesTheContent) {
    view->SetVerticalNormalizedPosition(0); // bottom of the list at the bottom of the view
    EXPECT_FLOAT_EQ(Y(), 1200.0f);
    ExpectRectNear(content->screenRect(), {240, 560, 600, 2000});
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 600.0f);
    view->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(ScrollViewTest, PullingPastTheEndStretchesThenSpringsBack) {
    Down(540, 900);
    MoveTo(540, 880);
    MoveTo(540, 680); // pulls the list down by 200 past its top
    float y = Y();
    EXPECT_LT(y, 0.0f);
    EXPECT_GT(y, -200.0f); // the rubber band gives less than the pointer moved
    Up(540, 680);
    Frames(60);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    EXPECT_EQ(view->velocity().y, 0.0f);

    // Clamped content never leaves the bounds.
    view->movementType = ScrollView::MovementType::Clamped;
    Down(540, 900);
    MoveTo(540, 880);
    MoveTo(540, 680);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    Up(540, 680);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndComesToRest) {
    Down(540, 700);
    for (int i = 1; i <= 12; ++i)
        MoveTo(540, 700.0f + 30.0f * static_cast<float>(i));
    Up(540, 1060);
    float atRelease = Y();
    EXPECT_GT(view->velocity().y, 0.0f);
    Frames(10);
    float later = Y();
    EXPECT_GT(later, atRelease);
    Frames(600);
    EXPECT_EQ(view->velocity().y, 0.0f);
    float rest = Y();
    Frames(5);
    EXPECT_EQ(Y(), rest);
    EXPECT_LE(rest, 1200.0f + 0.01f);
}

TEST_F(ScrollViewTest, TheWheelOverTheViewScrollsItWithinItsBounds) {
    auto wheel = [this](float notches) {
        Push(InputEvent::Type::Wheel, 0, notches);
        Frames(1);
    };
    MoveTo(540, 1000);
    wheel(-1.5f); // towards the user: further down the list, as a touchpad's fraction of a notch gives
    EXPECT_FLOAT_EQ(Y(), 1.5f * view->scrollSensitivity);
    wheel(1); // away: back up
    EXPECT_FLOAT_EQ(Y(), 0.5f * view->scrollSensitivity);
    wheel(5); // never past the top, nor past the bottom
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    wheel(-40);
    EXPECT_FLOAT_EQ(Y(), 1200.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), 1200.0f) << "nothing to spring back from";
    // Over the button inside the list it scrolls the list too; beside the view, nothing.
    wheel(2);
    EXPECT_FLOAT_EQ(Y(), 1200.0f - 2 * view->scrollSensitivity);
    MoveTo(100, 1000);
    wheel(-2);
    EXPECT_FLOAT_EQ(Y(), 1200.0f - 2 * view->scrollSensitivity);
}

/*
 * Drives a hold-to-repeat button through a real engine scene and checks when it fires and which
 * sprite it shows, then checks an info panel in an engine of its own. Pointer events go into the
 * input queue and take effect as frames run, so each press or release is followed by frames. Every
 * fire appends the game time to a shared list, which the hold helper clears, fills and returns as
 * offsets from the press. The panel test reaches its component through the static instance.
 */
#include "game/shop/HoldButton.h"
#include "game/shop/InfoPanel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectLayout.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// A hold button filling a screen canvas, pressed by real pointer events; records the game time of every
// fire.
class HoldButtonTest : public EngineTest {
protected:
    HoldButton* button = nullptr;
    std::vector<float> fires;

    HoldButtonTest() {
        scene().GetSystem<PointerDispatch>();
        SceneObject& c = scene().CreateObject("Canvas");
        c.AddComponent<Canvas>();
        SceneObject& o = scene().CreateObject("Buy", &c.transform());
        RectLayout::GetOrAdd(o).Stretch();
        Image& img = o.AddComponent<Image>();
        button = &o.AddComponent<HoldButton>();
        button->buttonValues.image = Ref<Image>(img);
        button->buttonValues.normalImage.look = "normal";
        button->buttonValues.pressedImage.look = "pressed";
        button->buttonValues.disabledImage.look = "disabled";
        button->onClick.Add([this] { fires.push_back(engine.clock().time()); });
        // One frame passes once the image, looks and listener are all in place, before a test
        // pushes input.
        Frames(1);
    }
    void Pointer(InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.x = 270;
        e.y = 480;
        engine.inputQueue().Push(e);
    }
    std::string look() const { return button->buttonValues.image->sprite.look; }
    // Presses for `seconds` of frames, then releases; returns the fire times relative to the press.
    std::vector<float> Hold(float seconds) {
        fires.clear();
        Pointer(InputEvent::Type::PointerDown);
        Frames(1);
        // Normally the press fires within that first frame, so the first offset is exactly 0. If
        // nothing has fired, the current time stands in.
        float pressedAt = fires.empty() ? engine.clock().time() : fires.front();
        // Adding 0.5 rounds to the nearest frame, and the 1 taken off is the frame already run:
        // 0.6 s is 36 frames, 35 of them here.
        Frames(static_cast<int>(seconds * 60.0f + 0.5f) - 1);
        Pointer(InputEvent::Type::PointerUp);
        // Half a second more, longer than the 0.25 s wait for the first repeat, so a fire after
        // the release would show up in the result.
        Frames(30);
        std::vector<float> out;
        for (float f : fires)
            out.push_back(f - pressedAt);
        return out;
    }
};

TEST_F(HoldButtonTest, FiresOnPressThenRepeatsWhileHeld) {
    std::vector<float> t = Hold(0.6f);
    // Must stop the test on a mismatch, since the loop indexes the five expected times by the size
    // of t.
    ASSERT_EQ(t.size(), 5u);
    // A 0.25 s wait, then a repeat every 0.1 s; the next would come at 0.65 s, after the release
    // at 0.6 s.
    const float expected[] = {0, 0.25f, 0.35f, 0.45f, 0.55f};
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(t[i], expected[i], 1.5f / 60.0f) << "fire " << i;
    EXPECT_EQ(look(), "normal");
}

TEST_F(HoldButtonTest, AShortPressFiresOnceAndNothingFiresAfterRelease) {
    // 0.15 s is 9 frames, short of the first repeat at 0.25 s.
    EXPECT_EQ(Hold(0.15f).size(), 1u);
    EXPECT_EQ(look(), "normal");
}

TEST_F(HoldButtonTest, ShowsThePressedLookWhileHeld) {
    Pointer(InputEvent::Type::PointerDown);
    Frames(3);
    EXPECT_EQ(look(), "pressed");
    EXPECT_TRUE(button->buttonValues.isPressed);
    Pointer(InputEvent::Type::PointerUp);
    Frames(1);
    EXPECT_EQ(look(), "normal");
}

TEST_F(HoldButtonTest, ADisabledButtonFiresNothingAndKeepsItsLook) {
    button->SetInteractable(false);
    // Checked without running a frame, so the look has to change inside SetInteractable itself.
    EXPECT_EQ(look(), "disabled");
    EXPECT_TRUE(Hold(0.6f).empty());
    button->OnHoldBegin(); // even when called directly
    Frames(30);
    EXPECT_TRUE(fires.empty());
    EXPECT_EQ(look(), "disabled");
}

TEST_F(HoldButtonTest, DisablingDuringAPressEndsTheRepeatsAndShowsTheDisabledLook) {
    Pointer(InputEvent::Type::PointerDown);
    Frames(20); // fired at 0 and 0.25 s
    button->SetInteractable(false);
    EXPECT_EQ(look(), "disabled");
    // The next repeat was due at 0.35 s; the 30 frames that follow would hold about five more.
    size_t before = fires.size();
    Frames(30);
    EXPECT_EQ(fires.size(), before);
    Pointer(InputEvent::Type::PointerUp);
    Frames(1);
    EXPECT_EQ(look(), "disabled");
}

TEST(InfoPanel, ShowPanelFillsTheTextsAndShowsThePanel) {
    Engine engine(Engine::Options{1, false});
    engine.scenes().LoadSceneNow("test", nullptr);
    Scene& s = engine.activeScene();
    SceneObject& root = s.CreateObject("Info");
    SceneObject& panel = s.CreateObject("Panel", &root.transform());
    panel.SetActive(false);
    Scene::BuildScope build(s);
    InfoPanel& info = root.AddComponent<InfoPanel>();
    // ShowPanel takes an index into this list, so 1 must pick the second entry and not "first".
    info.infos = {{"a", "first"}, {"Pack level up!", "Better cards"}};
    info.panel = Ref<SceneObject>(panel);
    info.labelText = Ref<TextLabel>(s.CreateObject("L", &panel.transform()).AddComponent<TextLabel>());
    info.descriptionText = Ref<TextLabel>(s.CreateObject("D", &panel.transform()).AddComponent<TextLabel>());
    info.levelFromText = Ref<TextLabel>(s.CreateObject("F", &panel.transform()).AddComponent<TextLabel>());
    info.levelToText = Ref<TextLabel>(s.CreateObject("T", &panel.transform()).AddComponent<TextLabel>());
    EXPECT_EQ(InfoPanel::GetInstance(), &info);
    InfoPanel::GetInstance()->ShowPanel(1, 3, 4);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(info.labelText->text, "Pack level up!");
    EXPECT_EQ(info.descriptionText->text, "Better cards");
    EXPECT_EQ(info.levelFromText->text, "Level 3");
    EXPECT_EQ(info.levelToText->text, "Level 4");
    // Hides the panel again, so that the last check can tell whether the bad index 5 opened it.
    info.OnTutorialStarted();
    EXPECT_FALSE(panel.activeSelf());
    info.ShowPanel(5, 1, 2); // no such text: logged, nothing shown
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace

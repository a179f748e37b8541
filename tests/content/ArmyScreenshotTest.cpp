#include "game/ArmyFixture.h"
#include "platform/render/LineRenderer.h"
#include "support/OffscreenShots.h"

using namespace platform;
using shots::ShareAround;

namespace {

using Type = MultiplierController::DoorType;

// A level on a phone-sized window (360 x 800, offscreen): the scene is played headless up to the moment,
// then drawn once.
class ArmyShot : public ArmyTest {
protected:
    Screenshot Draw(const std::string& name) {
        WindowBackend* window = shots::AttachOffscreenWindow(engine, 360, 800);
        if (!window) return {};
        Frames(2);
        return shots::CaptureFrame(engine, *window, name);
    }
};

bool White(Color c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.8f;
}
bool Green(Color c) {
    return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}

TEST_F(ArmyShot, AMergedWideGateShowsItsValueLargeEnoughToRead) {
    TF_SKIP_WITHOUT_DISPLAY();
    SaveLoadManager::SetTutorialShowed();
    OpenLevel(1);
    ui().tapToStartPanel->SetActive(false);
    MultiplierController& a = PlaceGate(Type::Plus);
    MultiplierController& b = PlaceGate(Type::Plus);
    Drag(a.transform().position() + Vector3{0, 1.3f, 0}, b.transform().position() + Vector3{0, 1.3f, 0});
    ASSERT_EQ(b.doorLevel, 2);
    ASSERT_EQ(b.doorText->text, "+4");
    Frames(30); // the merge animation settles
    Screenshot s = Draw("merged_gate_360x800");
    ASSERT_FALSE(s.empty());
    // The text's box on the screen: a phone's small screen still shows it a few dozen pixels high.
    // The text faces the camera: its height on the screen is its font size along the camera's up.
    Transform& text = b.doorText->transform();
    Vector3 up = Camera::main()->transform().up() * (0.5f * b.doorText->fontSize);
    float textPixels = Screen(text.position() + up).y - Screen(text.position() - up).y;
    EXPECT_GT(textPixels, 22) << "the value's glyphs are " << textPixels << " pixels high";
    Vector3 centre = Screen(text.position());
    double white = ShareAround(s, centre, 22, static_cast<int>(textPixels / 3), White);
    EXPECT_GT(white, 0.06) << "white glyphs of +4";
    EXPECT_LT(white, 0.7) << "glyphs, not a white block";
    // The wide arch in green spans both tiles.
    Vector3 left = Screen(b.transform().position() + Vector3{-1.9f, 1.3f, 0});
    Vector3 right = Screen(b.transform().position() + Vector3{1.9f, 1.3f, 0});
    EXPECT_GT(ShareAround(s, left, 4, 10, Green), 0.3);
    EXPECT_GT(ShareAround(s, right, 4, 10, Green), 0.3);
}

TEST_F(ArmyShot, TheTutorialShowsItsHandAndTheDashedLineBetweenTheGates) {
    TF_SKIP_WITHOUT_DISPLAY();
    OpenLevel(1);
    ui().StartLevel();
    MultiplierController& a = BuyGate();
    MultiplierController& b = BuyGate();
    Seconds(0.8f);
    ASSERT_EQ(tutorial().currentState, 3);
    WindowBackend* window = shots::AttachOffscreenWindow(engine, 360, 800);
    ASSERT_NE(window, nullptr);
    Frames(2);
    Screenshot s = shots::CaptureFrame(engine, *window, "tutorial_360x800");
    ASSERT_FALSE(s.empty());
    // The hand, drawn in white on the interface, whole in front of the field and the base: its fingertip on
    // the gate to pick up (tile 0), its pointer part of the way to tile 1, the palm below and right of it.
    Transform& hand = tutorial().TutorialArrow->transform();
    Transform& pointer = hand.GetChild(0);
    Vector3 up{0, TutorialBehaviour::kHandHeight, 0};
    Vector3 pick = Screen(a.transform().position() + up), drop = Screen(b.transform().position() + up);
    Vector3 at = pick + (drop - pick) * (pointer.localPosition().x / TutorialBehaviour::kHandSlide);
    float k = pointer.localScale().x * 1.3f * 360.0f / 1080.0f; // press, the hand's size, the canvas scale
    EXPECT_GT(ShareAround(s, at + Vector3{0, -20 * k, 0}, 2, 8, White), 0.6) << "the pointing finger";
    EXPECT_GT(ShareAround(s, at + Vector3{26 * k, -104 * k, 0}, 10, 8, White), 0.6) << "the palm";
    // The line from one gate to the other: white dashes with gaps between them, drawn over both gates
    // (they stand on its ends, side by side). Looked at without the hand, which is white too.
    tutorial().TutorialArrow->SetActive(false);
    Screenshot line = shots::CaptureFrame(engine, *window, "tutorial_line_360x800");
    Vector3 from = a.transform().position() + Vector3{0, 0.1f, 0},
            to = b.transform().position() + Vector3{0, 0.1f, 0};
    int dashes = 0, gaps = 0;
    bool last = false;
    for (int i = 2; i <= 38; ++i) {
        Vector3 p = Screen(from + (to - from) * (static_cast<float>(i) / 40.0f));
        bool white = ShareAround(line, p, 0, 0, White) > 0.5;
        if (white && !last) ++dashes;
        if (!white && last) ++gaps;
        last = white;
    }
    EXPECT_GE(dashes, 1);
    EXPECT_GE(gaps, 1) << "dashes, not a solid line";
}

} // namespace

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
    Screenshot s = Draw("tutorial_360x800");
    ASSERT_FALSE(s.empty());
    // The hand, drawn unlit in white, hovers over the first gate's column.
    platform::SceneObject& hand = *tutorial().TutorialArrow;
    Vector3 palm = Screen(hand.transform().GetChild(0).GetChild(0).position());
    EXPECT_GT(ShareAround(s, palm, 6, 6, White), 0.5) << "the palm";
    // The line from one gate to the other: white dashes with gaps between them along its length.
    Vector3 from = a.transform().position() + Vector3{0, 0.1f, 0},
            to = b.transform().position() + Vector3{0, 0.1f, 0};
    int dashes = 0, gaps = 0;
    bool last = false;
    for (int i = 2; i <= 38; ++i) {
        Vector3 p = Screen(from + (to - from) * (static_cast<float>(i) / 40.0f));
        bool on = ShareAround(s, p, 0, 0, White) > 0.5;
        if (on && !last) ++dashes;
        if (!on && last) ++gaps;
        last = on;
    }
    EXPECT_GE(dashes, 1);
    EXPECT_GE(gaps, 1) << "dashes, not a solid line";
}

} // namespace

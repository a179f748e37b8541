#include "platform/ui/Slider.h"
#include "UiFixture.h"
#include "platform/ui/Image.h"
#include <limits>
#include <string>
#include <vector>

using namespace platform;

// A 1000 x 40 slider in the middle of the canvas (pixels 40 to 1040 across), with a fill and a
// 40-wide handle, each in a track that fills the slider.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        Canvas& canvas = MakeCanvas();
        RectLayout& r = MakeBox(canvas.transform(), "slider", {0, 0}, {1000, 40});
        r.sceneObject().AddComponent<Image>(); // the background takes the pointer
        slider = &r.sceneObject().AddComponent<Slider>();
        RectLayout& fillArea = MakeBox(r.transform(), "fill area", {0, 0}, {0, 0});
        fillArea.Stretch();
        fill = &MakeBox(fillArea.transform(), "fill", {0, 0}, {0, 0});
        fillImage = &fill->sceneObject().AddComponent<Image>();
        RectLayout& handleArea = MakeBox(r.transform(), "handle area", {0, 0}, {0, 0});
        handleArea.Stretch();
        handle = &MakeRect(handleArea.transform(), "handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0});
        handle->sceneObject().AddComponent<Image>();
        slider->fillRect = Ref<RectLayout>(fill);
        slider->handleRect = Ref<RectLayout>(handle);
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
        Frames(1);
    }

    Slider* slider = nullptr;
    RectLayout* fill = nullptr;
    RectLayout* handle = nullptr;
    Image* fillImage = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ListenersRunOnlyWhenTheValueChanges) {
    struct Step {
        float set;
        float value;
        std::vector<float> calls;
    } steps[] = {
        {0, 0, {}},                                          // the value it already has
        {0.5f, 0.5f, {0.5f}}, {0.5f, 0.5f, {}}, {2, 1, {1}}, // clamped to the top
        {5, 1, {}},                                          // clamped to the same end again
        {-1, 0, {0}},         {-3, 0, {}},
    };
    for (const Step& s : steps) {
        changes.clear();
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value(), s.value) << "set " << s.set;
        EXPECT_EQ(changes, s.calls) << "set " << s.set;
    }
}

TEST_F(SliderTest, ANaNIsRefusedAndTheValueKept) {
    std::vector<std::string> warnings;
    int id = engine.log().Subscribe([&](LogType t, const std::string& m, const std::string&) {
        if (t == LogType::Warning) warnings.push_back(m);
    });
    slider->SetValue(0.25f);
    changes.clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    slider->SetValue(nan);
    slider->SetValue(nan);
    slider->SetNormalizedValue(nan);
    slider->SetValueWithoutNotify(nan);
    engine.log().Unsubscribe(id);
    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_TRUE(changes.empty());
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("slider 'slider'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not a number"), std::string::npos) << warnings[0];
    EXPECT_EQ(fill->anchorMax(), (Vector2{0.25f, 1})) << "the fill stays too";
}

TEST_F(SliderTest, RangeAndRoundingClampTheValue) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    slider->SetValue(3.6f);
    slider->SetValue(4.2f); // rounds to the same 4
    EXPECT_EQ(changes, (std::vector<float>{3, 4}));

    // Narrowing the range re-clamps once; widening it again changes nothing.
    changes.clear();
    slider->SetMaxValue(2);
    EXPECT_EQ(slider->value(), 2);
    slider->SetMaxValue(10);
    slider->SetMinValue(1);
    EXPECT_EQ(changes, std::vector<float>{2});

    changes.clear();
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_TRUE(changes.empty());
    EXPECT_NEAR(slider->normalizedValue(), 6.0f / 9.0f, 1e-6f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMax(), (Vector2{0.25f, 1}));
    ExpectRectNear(fill->screenRect(), {40, 940, 250, 40});
    ExpectRectNear(handle->screenRect(), {270, 940, 40, 40});

    slider->direction = Slider::Direction::RightToLeft;
    slider->UpdateVisuals();
    ExpectRectNear(fill->screenRect(), {790, 940, 250, 40});

    // A filled image shows the value by its fill amount instead.
    fillImage->fillMethod = UiFill::Horizontal;
    fill->Stretch();
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.6f);
    EXPECT_EQ(fill->anchorMax(), (Vector2{1, 1}));
}

TEST_F(SliderTest, PressingAndDraggingSetsTheValue) {
    Down(290, 960); // a quarter along the track
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    MoveTo(790, 960);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    MoveTo(2000, 900); // past the end, and off the slider
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Up(2000, 900);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    // Grabbing the handle off its centre keeps the grip: no jump on press.
    slider->SetValue(0.25f); // handle centre at 290
    changes.clear();
    Down(300, 960);
    EXPECT_TRUE(changes.empty());
    MoveTo(400, 960);
    EXPECT_NEAR(slider->value(), 0.35f, 1e-5f);
    Up(400, 960);

    slider->SetInteractable(false);
    changes.clear();
    Down(900, 960);
    MoveTo(100, 960);
    Up(100, 960);
    EXPECT_TRUE(changes.empty());
}

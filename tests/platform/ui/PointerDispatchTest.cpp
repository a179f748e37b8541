#include "platform/ui/PointerDispatch.h"
#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGather.h"
#include "support/CallRecorder.h"

using namespace platform;

namespace {

// Records every frame in which the raw pointer button went down.
class RawProbe : public Behaviour {
public:
    // Keeps the address of the counter, so the counter must outlive the probe's updates.
    explicit RawProbe(int& downs) : downs_(&downs) {}
    void Update() override {
        if (Input::Current().GetMouseButtonDown(0)) ++*downs_;
    }

private:
    int* downs_;
};

} // namespace

// A 300 x 300 button in the middle of an overlay canvas.
class PointerTest : public UiTest {
protected:
    PointerTest() {
        scene().CreateObject("raw").AddComponent<RawProbe>(rawDowns);

        canvas = &MakeCanvas();
        RectLayout& r = MakeBox(canvas->transform(), "button", {0, 0}, {300, 300});
        image = &r.sceneObject().AddComponent<Image>();
        button = &r.sceneObject().AddComponent<Button>();
        button->onClick.Add([this] { rec.Add("click"); });
    }

    // Centre of the 1080 x 1920 screen. The button covers 390 to 690 across and 810 to 1110 up, so
    // a press at 1200 misses it by 90 pixels.
    static constexpr float kCentreX = 540, kCentreY = 960;
    static constexpr float kOffButtonY = 1200; // above the button

    CallRecorder rec;
    int rawDowns = 0;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
};

TEST_F(PointerTest, APressOverAButtonClicksItAndTheRawStateSeesEveryPress) {
    // The raw count rises with both taps, but only the first adds a click, so a press taken by the
    // interface is not hidden from code that polls the input.
    Tap(kCentreX, kCentreY);
    EXPECT_EQ(rec.calls(), std::vector<std::string>{"click"});
    EXPECT_EQ(rawDowns, 1);
    EXPECT_TRUE(PointerDispatch::IsPointerOverUi());
    Tap(kCentreX, kOffButtonY);
    EXPECT_EQ(rec.calls(), std::vector<std::string>{"click"});
    EXPECT_FALSE(PointerDispatch::IsPointerOverUi());
    EXPECT_EQ(rawDowns, 2);
}

TEST_F(PointerTest, APressThatBeganOnTheInterfaceIsKnownAsSuchUntilItsRelease) {
    // On the button, then dragged off it: the press stays the interface's, its release frame included.
    Down(kCentreX, kCentreY);
    EXPECT_TRUE(PointerDispatch::IsPressOnUi());
    MoveTo(kCentreX, kOffButtonY);
    EXPECT_TRUE(PointerDispatch::IsPressOnUi());
    EXPECT_FALSE(PointerDispatch::IsPointerOverUi());
    Up(kCentreX, kOffButtonY);
    EXPECT_TRUE(PointerDispatch::IsPressOnUi()) << "the frame of the release";
    Frames(1);
    EXPECT_FALSE(PointerDispatch::IsPressOnUi());
    // Off the interface, then moved onto it: the world's press all along.
    Down(kCentreX, kOffButtonY);
    EXPECT_FALSE(PointerDispatch::IsPressOnUi());
    MoveTo(kCentreX, kCentreY);
    EXPECT_FALSE(PointerDispatch::IsPressOnUi());
    Up(kCentreX, kCentreY);
    EXPECT_FALSE(PointerDispatch::IsPressOnUi());
}

TEST_F(PointerTest, ANonInteractableButtonIgnoresPressesAndShowsItsDisabledLook) {
    DrawList list;
    auto drawnColor = [&] {
        list.ui.clear();
        scene().GetSystem<UiSystem>().Refresh();
        GatherInterface(scene(), list);
        return list.ui.at(0).rect.color;
    };
    EXPECT_EQ(drawnColor(), Color::white());

    button->SetInteractable(false);
    Tap(kCentreX, kCentreY);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(drawnColor(), button->colors.disabledColor);

    // A canvas group above can make it non-interactable too.
    button->SetInteractable(true);
    CanvasGroup& group = canvas->sceneObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap(kCentreX, kCentreY);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(drawnColor(), button->colors.disabledColor);

    group.interactable = true;
    Down(kCentreX, kCentreY);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(drawnColor(), button->colors.pressedColor);
    Up(kCentreX, kCentreY);
    EXPECT_EQ(rec.calls(), std::vector<std::string>{"click"});
    EXPECT_EQ(drawnColor(), Color::white());
}

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheSameButtonAndBubblesFromChildren) {
    // The press lands on the button's icon, which has no handler of its own.
    RectLayout& icon = MakeBox(button->transform(), "icon", {0, 0}, {100, 100});
    // The icon's image covers 490 to 590 across, so it is hit in place of the button and the press
    // has to climb to the parent.
    icon.sceneObject().AddComponent<Image>();
    Down(kCentreX, kCentreY);
    EXPECT_EQ(PointerDispatch::IsPointerOverUi(), true);
    EXPECT_TRUE(button->isPressed());
    // Far below the button's lower edge at 810, so the release ends the press without a click.
    MoveTo(kCentreX, 20);
    Up(kCentreX, 20);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_FALSE(button->isPressed());

    // At 660 across, past the icon's edge at 590 but still inside the button's at 690.
    Tap(kCentreX + 120, kCentreY); // on the button beside the icon
    Tap(kCentreX, kCentreY);       // on the icon
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(PointerTest, EventTriggerEntriesRunInOrderWithThePress) {
    // Centred at 960 - 400 = 560 up and reaching 660, so it stays clear of the button above.
    RectLayout& r = MakeBox(canvas->transform(), "hold", {0, -400}, {200, 200});
    r.sceneObject().AddComponent<Image>();
    EventTrigger& trigger = r.sceneObject().AddComponent<EventTrigger>();
    // Makes a listener that logs its label and the pointer's height in whole pixels. The label is
    // copied into it, as the parameter is gone once record returns.
    auto record = [this](std::string what) {
        return [this, what](const PointerEventData& d) {
            rec.Add(what + "@" + std::to_string(static_cast<int>(d.position.y)));
        };
    };
    trigger.AddListener(PointerEventType::PointerDown, record("down1"));
    // Added between the two down entries, to show that entries are picked by type and then run in
    // the order they were added.
    trigger.AddListener(PointerEventType::PointerUp, record("up"));
    trigger.AddListener(PointerEventType::PointerDown, record("down2"));
    trigger.AddListener(PointerEventType::PointerClick, record("click"));
    const float y = kCentreY - 400;

    Down(kCentreX, y);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"down1@560", "down2@560"}));
    // Holding the pointer down for more frames must not repeat the down entries.
    Frames(3);
    EXPECT_EQ(rec.calls().size(), 2u);
    // Released away from it: the up entry still runs on the pressed element; no click.
    MoveTo(kCentreX, 20);
    Up(kCentreX, 20);
    // The up entry gets the position of the release, 20, not that of the press.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"down1@560", "down2@560", "up@20"}));

    rec.Clear();
    Tap(kCentreX, y);
    // On a full tap the up entry runs before the click.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"down1@560", "down2@560", "up@560", "click@560"}));
}

TEST_F(PointerTest, TheTopmostElementTakesThePress) {
    // A second canvas, made first but sorted above, with its own button in the same place.
    Canvas& top = MakeCanvas("top", 5);
    RectLayout& other = MakeBox(top.transform(), "other", {0, 0}, {300, 300});
    other.sceneObject().AddComponent<Image>();
    other.sceneObject().AddComponent<Button>().onClick.Add([this] { rec.Add("top"); });
    canvas->sortingOrder = 0;
    Tap(kCentreX, kCentreY);
    // Drops the second canvas below the first, so the same tap now reaches the fixture's button.
    top.sortingOrder = -1;
    Tap(kCentreX, kCentreY);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"top", "click"}));

    // Within a canvas the later sibling lies on top.
    rec.Clear();
    RectLayout& later = MakeBox(canvas->transform(), "later", {0, 0}, {300, 300});
    later.sceneObject().AddComponent<Image>();
    later.sceneObject().AddComponent<Button>().onClick.Add([this] { rec.Add("later"); });
    Tap(kCentreX, kCentreY);
    later.transform().SetAsFirstSibling();
    Tap(kCentreX, kCentreY);
    later.transform().SetAsLastSibling();
    // Elements that do not block the pointer are passed through.
    CanvasGroup& see = later.sceneObject().AddComponent<CanvasGroup>();
    see.blocksRaycasts = false;
    Tap(kCentreX, kCentreY);
    // Blocks again, so that in the last tap only being inactive can let the press through.
    see.blocksRaycasts = true;
    later.sceneObject().SetActive(false);
    Tap(kCentreX, kCentreY);
    // One entry for each tap: on top, moved beneath, not blocking, inactive. Only the first
    // reaches the later button.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"later", "click", "click", "click"}));
}

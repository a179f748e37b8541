#include "platform/picking/WorldPicking.h"
#include "platform/physics/BoxCollider.h"
#include "platform/picking/WorldPointerHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFixture.h"
#include "support/CallRecorder.h"

using namespace platform;

namespace {

// Records the world pointer calls its object gets, and keeps their events.
class WorldProbe : public Behaviour, public WorldPointerHandler {
public:
    explicit WorldProbe(CallRecorder& r) : rec_(&r) {}
    void OnPointerPress(const WorldPointerEvent& e) override { Note("press", e); }
    void OnPointerDrag(const WorldPointerEvent& e) override { Note("drag", e); }
    void OnPointerRelease(const WorldPointerEvent& e) override { Note("release", e); }

    std::vector<WorldPointerEvent> events;

private:
    void Note(const char* what, const WorldPointerEvent& e) {
        rec_->Add(sceneObject().name() + ":" + what);
        events.push_back(e);
    }
    CallRecorder* rec_;
};

} // namespace

// A camera at z = -10 looking along +z at a 4 x 4 box at the origin, which covers the middle of the
// portrait screen.
class PickingTest : public UiTest {
protected:
    PickingTest() {
        MakeMainCamera({0, 0, -10});
        scene().GetSystem<WorldPicking>();
        SceneObject& o = scene().CreateObject("box");
        box = &o.AddComponent<BoxCollider>();
        box->SetSize({4, 4, 1});
        probe = &o.AddComponent<WorldProbe>(rec);
    }
    WorldPicking& picking() { return *scene().FindSystem<WorldPicking>(); }
    void Press(InputEvent::Type type, float x, float y, int button) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = button;
        engine.inputQueue().Push(e);
        Frames(1);
    }

    static constexpr float kCentreX = 540, kCentreY = 960;
    static constexpr float kOnBoxY = 1200; // over the box, off centre

    CallRecorder rec;
    BoxCollider* box = nullptr;
    WorldProbe* probe = nullptr;
};

TEST_F(PickingTest, APressFollowsThePickedObjectWithDragEachFrameAndReleaseWherever) {
    Down(kCentreX, kOnBoxY);
    EXPECT_EQ(picking().pressedObject(), &box->sceneObject());
    MoveTo(kCentreX, kOnBoxY + 50);
    Frames(1);
    MoveTo(kCentreX, 1900); // off the box, over empty space
    Up(kCentreX, 1900);
    EXPECT_EQ(rec.calls(),
              (std::vector<std::string>{"box:press", "box:drag", "box:drag", "box:drag", "box:release"}));
    EXPECT_EQ(picking().pressedObject(), nullptr);

    const auto& ev = probe->events;
    ASSERT_EQ(ev.size(), 5u);
    // The press: where it is, where the ray from the camera met the box's front face.
    EXPECT_EQ(ev[0].button, 0);
    EXPECT_EQ(ev[0].position, (Vector2{kCentreX, kOnBoxY}));
    EXPECT_EQ(ev[0].delta, Vector2{});
    EXPECT_EQ(ev[0].hit.collider, box);
    EXPECT_NEAR(ev[0].hit.point.z, -0.5f, 1e-4f);
    EXPECT_GT(ev[0].hit.point.y, 0.1f);
    EXPECT_NEAR(ev[0].ray.origin.z, -10, 1.0f);
    Vector3 along = ev[0].ray.origin + ev[0].ray.direction.Normalized() * ev[0].hit.distance;
    EXPECT_NEAR(Vector3::Distance(along, ev[0].hit.point), 0, 1e-4f);
    // Drags: the delta since the last event, also when the pointer stands still; the press point stays.
    EXPECT_EQ(ev[1].delta, (Vector2{0, 50}));
    EXPECT_EQ(ev[2].delta, Vector2{});
    EXPECT_EQ(ev[1].pressPosition, (Vector2{kCentreX, kOnBoxY}));
    EXPECT_GT(ev[1].hit.point.y, ev[0].hit.point.y);
    EXPECT_EQ(ev[1].pressPoint, ev[0].hit.point);
    // Over empty space the ray meets nothing; the release still goes to the pressed object.
    EXPECT_EQ(ev[3].hit.collider, nullptr);
    EXPECT_EQ(ev[4].position, (Vector2{kCentreX, 1900}));
    EXPECT_EQ(ev[4].hit.collider, nullptr);

    // A press on nothing at all reaches nobody.
    rec.Clear();
    Tap(20, 20);
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(PickingTest, TheInterfaceShieldsTheWorldEvenWithoutHandlers) {
    Canvas& canvas = MakeCanvas();
    RectLayout& r = MakeBox(canvas.transform(), "button", {0, 0}, {300, 300});
    r.sceneObject().AddComponent<Image>();
    r.sceneObject().AddComponent<Button>().onClick.Add([this] { rec.Add("click"); });
    RectLayout& panel = MakeBox(canvas.transform(), "panel", {0, 240}, {300, 100});
    Image& plain = panel.sceneObject().AddComponent<Image>();

    Tap(kCentreX, kCentreY);     // the button
    Tap(kCentreX, kOnBoxY);      // the panel, which has no handler
    plain.raycastTarget = false; // now it lets the press through
    Tap(kCentreX, kOnBoxY);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"click", "box:press", "box:release"}));
}

TEST_F(PickingTest, ButtonsAndLayersChooseWhatIsPicked) {
    // A pane in front of the box, on a layer of its own.
    SceneObject& pane = scene().CreateObject("pane");
    pane.transform().SetPosition({0, 0, -3});
    pane.SetLayer(2);
    pane.AddComponent<BoxCollider>().SetSize({10, 10, 0.1f});
    pane.AddComponent<WorldProbe>(rec);

    Press(InputEvent::Type::PointerDown, kCentreX, kCentreY, 1);
    Press(InputEvent::Type::PointerUp, kCentreX, kCentreY, 1);
    picking().layers = ~LayerMask::Of(2);
    Press(InputEvent::Type::PointerDown, kCentreX, kCentreY, 2);
    Press(InputEvent::Type::PointerUp, kCentreX, kCentreY, 2);
    EXPECT_EQ(rec.calls(),
              (std::vector<std::string>{"pane:press", "pane:release", "box:press", "box:release"}));
    EXPECT_EQ(probe->events.at(0).button, 2);

    picking().layers = LayerMask::Of(9);
    Tap(kCentreX, kCentreY);
    EXPECT_EQ(rec.calls().size(), 4u);
}

TEST_F(PickingTest, AReleaseIsDroppedWhenThePressedObjectIsGone) {
    Down(kCentreX, kOnBoxY);
    scene().Destroy(box->sceneObject());
    Frames(2);
    Up(kCentreX, kOnBoxY);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"box:press", "box:drag"}));
}

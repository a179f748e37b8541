/*
 * Checks how a scene's interface becomes a flat list of draws: their order, their pixel rects and
 * colours, and what a scroll view cuts away. A test builds a tree, gathers it, and compares either
 * the short names that Texts gives or the items themselves in the shared list. Gathering refreshes
 * the UI system first, so changes made since the last gather count without a frame being run; the
 * scroll view test still needs one frame for its view to start.
 */
#include "platform/ui/UiGather.h"
#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

using namespace platform;

class GatherTest : public UiTest {
protected:
    // Starts from an empty list on each call, so references to items of an earlier gather must not
    // be used after the next one.
    DrawList& Gather() {
        list = DrawList{};
        list.screenWidth = Screen::width();
        list.screenHeight = Screen::height();
        scene().GetSystem<UiSystem>().Refresh(); // what a frame does before its draw
        GatherInterface(scene(), list);
        return list;
    }
    // Gathers anew and leaves the result in list, so a name's index here is also the index of its
    // item there.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const UiDraw& d : Gather().ui)
            out.push_back(d.isText ? d.text.text : "rect:" + d.rect.look);
        return out;
    }
    TextLabel& Label(RectLayout& r, const std::string& text, float size = 20) {
        auto& l = r.sceneObject().AddComponent<TextLabel>();
        l.text = text;
        l.fontSize = size;
        return l;
    }
    RectLayout& WorldCanvas(const std::string& name, Vector3 at) {
        SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(at);
        // At this scale a box of 100 x 50 units measures 1 x 0.5 in the world.
        o.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        o.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        // The object must have a RectLayout by now, though none is added here, because the result
        // is dereferenced.
        return *RectLayout::Find(o);
    }

    DrawList list;
};

TEST_F(GatherTest, WorldTreesFarthestFirstThenScreenCanvasesBySortingOrderThenHierarchy) {
    // From z = -10 the world trees lie 30 (far), about 20 (loose) and 15 (near) away, hence their
    // order.
    Camera& cam = MakeMainCamera({0, 0, -10});
    Canvas& top = MakeCanvas("top", 2);
    Label(MakeBox(top.transform(), "t", {0, 0}, {100, 50}), "top");
    Canvas& base = MakeCanvas("base", 0);
    RectLayout& a = MakeBox(base.transform(), "a", {0, 0}, {100, 50});
    Label(a, "a");
    RectLayout& b = MakeBox(base.transform(), "b", {0, 100}, {100, 50});
    Label(b, "b");
    // Created after b but a child of a, so it must come out between the two: the tree decides, not
    // the order of creation.
    Label(MakeBox(a.transform(), "a1", {0, 0}, {100, 50}), "a1");
    // The highest sorting order of the three screen canvases, yet it is expected before base (0)
    // and top (2), because it is drawn through a camera.
    Canvas& camCanvas = MakeCanvas("cam", 10);
    camCanvas.renderMode = RenderMode::ScreenSpaceCamera;
    camCanvas.worldCamera = Ref<Camera>(cam);
    Label(MakeBox(camCanvas.transform(), "c", {0, 0}, {100, 50}), "cam");
    Label(MakeBox(WorldCanvas("near", {0, 0, 5}).transform(), "n", {0, 0}, {100, 50}), "near");
    Label(MakeBox(WorldCanvas("far", {0, 0, 20}).transform(), "f", {0, 0}, {100, 50}), "far");
    // A label outside any canvas is drawn on its own in the world.
    SceneObject& loose = scene().CreateObject("loose");
    loose.transform().SetPosition({0, 1, 10});
    // Without a canvas to scale it, the font size and the rect are in world units.
    Label(RectLayout::GetOrAdd(loose), "loose", 0.5f).rectLayout().SetSizeDelta({2, 1});

    EXPECT_EQ(Texts(), (std::vector<std::string>{"far", "loose", "near", "cam", "a", "a1", "b", "top"}));

    // Inactive objects, disabled graphics and disabled canvases draw nothing; re-sorting takes effect.
    a.sceneObject().SetActive(false);
    b.sceneObject().GetComponent<TextLabel>()->SetEnabled(false);
    camCanvas.SetEnabled(false);
    // 3 moves base behind top's 2. With a inactive, which hides its child a1 too, and b's label
    // off, the label added next is what shows base's new place.
    base.sortingOrder = 3;
    Label(MakeBox(base.transform(), "c2", {0, -100}, {100, 50}), "base");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"far", "loose", "near", "top", "base"}));
}

TEST_F(GatherTest, ItemsCarryTheirLookInScreenPixels) {
    Screen::SetSize(540, 960); // half the reference: 0.5 pixels per unit
    Canvas& canvas = MakeCanvas();
    RectLayout& group = MakeBox(canvas.transform(), "group", {0, 0}, {0, 0});
    group.Stretch();
    group.sceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectLayout& r = MakeBox(group.transform(), "coin", {100, 200}, {200, 100});
    r.transform().SetLocalEulerAngles({0, 0, 30});
    Image& image = r.sceneObject().AddComponent<Image>();
    image.sprite = Sprite{"coin", Color{1, 0.5f, 1, 1}};
    image.color = Color{0.5f, 1, 1, 0.8f};
    image.fillMethod = UiFill::Radial360;
    image.SetFillAmount(0.3f);
    image.cornerRadius = 10;
    TextLabel& label = Label(MakeBox(group.transform(), "label", {-100, 0}, {300, 60}), "Hi", 40);
    label.alignment = TextAlign::Left;
    label.bold = true;
    label.color = Color::red();
    label.outlineColor = Color::black();

    const auto& ui = Gather().ui;
    ASSERT_EQ(ui.size(), 2u);
    const UiRectDraw& d = ui[0].rect;
    // The box's centre is 100 right and 200 up from the canvas centre, at half a pixel per unit:
    // (270 + 50, 480 + 100) = (320, 580). Less half of 100 x 50 that gives the corner (270, 555).
    // The rect is the unrotated one; the 30 degrees travel separately.
    ExpectRectNear({d.rect.x, d.rect.y, d.rect.width, d.rect.height}, {270, 555, 100, 50});
    EXPECT_EQ(d.look, "coin");
    // Sprite colour times image colour, with the group's alpha on top: green 0.5 x 1 = 0.5, alpha
    // 1 x 0.8 x 0.5 = 0.4.
    EXPECT_EQ(d.color, (Color{0.5f, 0.5f, 1, 0.4f}));
    EXPECT_EQ(d.fill, UiFill::Radial360);
    EXPECT_FLOAT_EQ(d.fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(d.cornerRadius, 5);
    EXPECT_NEAR(d.rotationDeg, 30, 1e-3f);
    const UiTextDraw& t = ui[1].text;
    ASSERT_TRUE(ui[1].isText);
    EXPECT_EQ(t.text, "Hi");
    ExpectRectNear({t.rect.x, t.rect.y, t.rect.width, t.rect.height}, {145, 465, 150, 30});
    EXPECT_FLOAT_EQ(t.size, 20);
    EXPECT_EQ(t.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(t.outline, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(t.align, TextAlign::Left);
    EXPECT_TRUE(t.bold);

    // A fully faded group draws nothing.
    group.sceneObject().GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Gather().ui.empty());
}

// A 400 x 400 viewport in the middle of the screen: pixels 340 to 740 across, 760 to 1160 high.
TEST_F(GatherTest, ScrollViewsClipTheirContent) {
    Canvas& canvas = MakeCanvas();
    RectLayout& r = MakeBox(canvas.transform(), "scroll", {0, 0}, {400, 400});
    ScrollView& view = r.sceneObject().AddComponent<ScrollView>();
    RectLayout& content = MakeBox(r.transform(), "content", {0, 0}, {0, 0});
    content.Stretch();
    // No viewport is set, so the view's own rect does the clipping.
    view.content = Ref<RectLayout>(content);
    auto image = [&](const std::string& name, Vector2 at, Vector2 size) -> Image& {
        Image& i = MakeBox(content.transform(), name, at, size).sceneObject().AddComponent<Image>();
        i.sprite.look = name;
        return i;
    };
    image("inside", {0, 0}, {100, 100});
    image("rect", {0, -200}, {100, 100}).sprite.look = "rect"; // straddles the bottom edge
    Image& bar = image("rounded", {-200, 0}, {200, 50});       // straddles the left edge, 3/4 filled
    bar.fillMethod = UiFill::Horizontal;
    bar.SetFillAmount(0.75f);
    image("outside", {0, 400}, {100, 100});
    image("coin", {190, 190}, {40, 40}); // straddles a corner, centre inside
    Label(MakeBox(content.transform(), "cut", {0, -210}, {200, 60}), "cut");  // its centre outside
    Label(MakeBox(content.transform(), "kept", {0, 150}, {200, 60}), "kept"); // wholly inside
    Label(MakeBox(content.transform(), "gone", {0, -300}, {200, 60}), "gone");
    Frames(1); // the scroll view starts: its viewport gets its mask

    // The two left out lie wholly beyond an edge: "outside" spans 1310 to 1410 high, above 1160,
    // and "gone" 630 to 690, below 760.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"rect:inside", "rect:rect", "rect:rounded", "rect:coin",
                                                 "cut", "kept"}));
    auto at = [&](size_t i) {
        const ScreenRect& s = list.ui[i].rect.rect;
        return Rect{s.x, s.y, s.width, s.height};
    };
    ExpectRectNear(at(0), {490, 910, 100, 100});
    // The full rect would span 710 to 810 high; the 50 pixels below 760 are cut off the rect
    // itself.
    ExpectRectNear(at(1), {490, 760, 100, 50});
    ExpectRectNear(at(2), {340, 935, 100, 50});
    // The whole bar spans 240 to 440, filled up to 390. Of the 340 to 440 left in view, 340 to 390
    // is filled, so the fraction has to be worked out again for the cut rect.
    EXPECT_FLOAT_EQ(list.ui[2].rect.fillAmount, 0.5f); // the filled part left in view: 50 of 100 pixels
    ExpectRectNear(at(3), {710, 1130, 40, 40});        // its shape whole, drawn inside the viewport only
    // Shapes and texts that straddle an edge carry the viewport as their clip; what lies inside needs none.
    const Rect viewport{340, 760, 400, 400};
    for (size_t i : {3u, 4u, 5u}) {
        SCOPED_TRACE(i);
        // Indexes 3 and 4 are the coin and "cut", which straddle an edge; 5 is "kept", 1080 to
        // 1140 high and so inside. "cut" spans 720 to 780: it is drawn although its centre, 750,
        // is out of view.
        EXPECT_EQ(list.ui[i].clipped, i != 5u);
        if (list.ui[i].clipped) {
            const ScreenRect& c = list.ui[i].clip;
            ExpectRectNear({c.x, c.y, c.width, c.height}, viewport);
        }
    }
    EXPECT_FALSE(list.ui[0].clipped);
}

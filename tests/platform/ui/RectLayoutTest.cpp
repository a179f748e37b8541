#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGather.h"
#include <cmath>

using namespace platform;

TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        float w, h, match;
        float want;
    } cases[] = {
        {1080, 1920, 0, 1.0f},
        {540, 960, 0, 0.5f},
        {720, 1600, 0, 2.0f / 3.0f}, // width decides
        {720, 1600, 1, 1600.0f / 1920.0f},
        {1080, 2400, 1, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.w, c.h), c.want, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    // Expand: the reference rect whole on the screen, on a tall phone, a tablet and a landscape window.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1080, 2400), 1.0f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1536, 2048), 2048.0f / 1920.0f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(960, 540), 540.0f / 1920.0f);
    // A wide screen's own reference, from 4:3 on; upright and square screens keep the other.
    scaler.wideReferenceResolution = {1080, 1350};
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(960, 540), 540.0f / 1350.0f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1024, 768), 768.0f / 1350.0f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1000, 768), 768.0f / 1920.0f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(540, 960), 0.5f);
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ScaleFactorFor(720, 1600), 2.0f);
}

// Three elements laid out on a 1080 x 1920 reference canvas matched by width, on two phones.
TEST_F(UiTest, AnchorsPivotAndSizeGiveTheExpectedPixelRectsOnTwoScreens) {
    Canvas& canvas = MakeCanvas();
    Transform& root = canvas.transform();
    // Top-right counter: 20 by 30 units in from the corner.
    RectLayout& counter = MakeRect(root, "counter", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 80});
    // Bottom bar stretched across the width less 50 units each side, 40 units up.
    RectLayout& bar = MakeRect(root, "bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 120});
    // The left half of a centred 600 x 400 panel, inset 10 units on the left and right and 20 top and bottom.
    RectLayout& panel = MakeBox(root, "panel", {0, 0}, {600, 400});
    RectLayout& half = MakeRect(panel.transform(), "half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {-20, -40});

    struct Case {
        int w, h;
        Vector2 canvasSize;
        Rect counter, bar, half;
    } cases[] = {
        {1080, 1920, {1080, 1920}, {860, 1810, 200, 80}, {50, 40, 980, 120}, {250, 780, 280, 360}},
        // Scale 2/3: the canvas is 1080 x 2400 units.
        {720,
         1600,
         {1080, 2400},
         {573.333f, 1526.667f, 133.333f, 53.333f},
         {33.333f, 26.667f, 653.333f, 80},
         {166.667f, 680, 186.667f, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        Frames(1);
        EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 1e-3f);
        EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 1e-3f);
        ExpectRectNear(counter.screenRect(), c.counter);
        ExpectRectNear(bar.screenRect(), c.bar);
        ExpectRectNear(half.screenRect(), c.half);
    }
    // Canvas units stay the same on both screens.
    ExpectRectNear(counter.canvasRect(), {320, 1090, 200, 80});
    ExpectRectNear(half.rect(), {0, -180, 280, 360});
}

TEST_F(UiTest, MovingTheTransformMovesTheElementAndAnchorsStillFollowTheScreen) {
    Canvas& canvas = MakeCanvas();
    RectLayout& icon = MakeRect(canvas.transform(), "icon", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // Flying icons set their local position: canvas units from the canvas centre.
    icon.transform().SetLocalPosition({100, 200, 0});
    EXPECT_EQ(icon.anchoredPosition(), (Vector2{100 - 540, 200 - 960}));
    ExpectRectNear(icon.canvasRect(), {75, 175, 50, 50});

    // Setting the anchored position writes the local position at once.
    icon.SetAnchoredPosition({-25, -25});
    EXPECT_EQ(icon.transform().localPosition(), (Vector3{515, 935, 0}));

    // On a taller canvas the corner anchor carries the element along.
    Screen::SetSize(1080, 2400);
    Frames(1);
    EXPECT_EQ(icon.anchoredPosition(), (Vector2{-25, -25}));
    EXPECT_EQ(icon.transform().localPosition(), (Vector3{515, 1175, 0}));
    // An overlay canvas sits on the screen in pixels, so world positions of elements are pixels.
    Vector3 world = icon.transform().position();
    EXPECT_NEAR(world.x, 1055, 1e-3f);
    EXPECT_NEAR(world.y, 2375, 1e-3f);
}

TEST_F(UiTest, SizeAndEdgeSettersKeepTheAnchors) {
    Canvas& canvas = MakeCanvas();
    RectLayout& r = MakeRect(canvas.transform(), "r", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 100});
    r.SetSizeWithCurrentAnchors(RectLayout::Axis::Horizontal, 500);
    EXPECT_EQ(r.sizeDelta(), (Vector2{-580, 100}));
    EXPECT_EQ(r.size(), (Vector2{500, 100}));
    EXPECT_EQ(r.anchorMin(), (Vector2{0, 0.5f}));

    r.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Top, 10, 100);
    EXPECT_EQ(r.anchorMin().y, 1.0f);
    EXPECT_EQ(r.anchorMax().y, 1.0f);
    ExpectRectNear(r.canvasRect(), {-250, 850, 500, 100});
    r.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Left, 30, 200);
    ExpectRectNear(r.canvasRect(), {-510, 850, 200, 100});

    r.Stretch();
    ExpectRectNear(r.canvasRect(), {-540, -960, 1080, 1920});
}

TEST_F(UiTest, ParentScaleAndRotationCarryIntoChildren) {
    Canvas& canvas = MakeCanvas();
    RectLayout& parent = MakeBox(canvas.transform(), "parent", {100, 0}, {100, 100});
    parent.transform().SetLocalScale({2, 2, 1});
    RectLayout& child = MakeBox(parent.transform(), "child", {50, 0}, {10, 10});
    ExpectRectNear(child.canvasRect(), {190, -10, 20, 20});

    // A quarter turn of the parent swings the child above it.
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRectNear(child.canvasRect(), {90, 90, 20, 20}, 1e-3f);
    EXPECT_NEAR(child.geometry().rotation, 90, 1e-3f);
}

// A world-space canvas over a soldier: 200 x 50 units at a scale of 0.01, so 2 x 0.5 world units.
TEST_F(UiTest, WorldSpaceItemsProjectWhereTheCameraPutsTheirWorldPoints) {
    Camera& cam = MakeMainCamera({0, 10, -10}, {40, 10, 0});
    SceneObject& holder = scene().CreateObject("soldier");
    holder.transform().SetPosition({1.5f, 0.5f, 6});
    SceneObject& co = scene().CreateObject("bar canvas", &holder.transform());
    co.transform().SetLocalPosition({0, 2, 0});
    co.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& canvas = co.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.rectLayout().SetSizeDelta({200, 50});
    RectLayout& fill = MakeBox(co.transform(), "fill", {50, 0}, {100, 50});
    fill.sceneObject().AddComponent<Image>();
    Frames(1);

    Vector3 canvasWorld{1.5f, 2.5f, 6};
    Vector3 fillWorld = canvasWorld + Vector3{0.5f, 0, 0};
    Vector3 want = cam.WorldToScreenPoint(fillWorld);
    Rect got = fill.screenRect();
    EXPECT_NEAR(got.center().x, want.x, 0.05f);
    EXPECT_NEAR(got.center().y, want.y, 0.05f);
    // Its height is half a world unit at that depth.
    float pixelsPerUnit = 1920.0f / (2.0f * want.z * std::tan(30.0f * Mathf::Deg2Rad));
    EXPECT_NEAR(got.height, 0.5f * pixelsPerUnit, 0.05f);
    EXPECT_NEAR(got.width, 1.0f * pixelsPerUnit, 0.05f);

    DrawList list;
    list.screenWidth = 1080, list.screenHeight = 1920;
    scene().GetSystem<UiSystem>().Refresh();
    GatherInterface(scene(), list);
    ASSERT_EQ(list.ui.size(), 1u);
    EXPECT_NEAR(list.ui[0].rect.rect.x + list.ui[0].rect.rect.width * 0.5f, want.x, 0.05f);

    // Behind the camera it is not drawn at all.
    holder.transform().SetPosition({0, 0, -30});
    list.ui.clear();
    scene().GetSystem<UiSystem>().Refresh();
    GatherInterface(scene(), list);
    EXPECT_TRUE(list.ui.empty());
}

#include "shared/helpers/VectorCanvasExtensions.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectLayout.h"
#include "support/EngineFixture.h"
#include <cmath>

using Keldo::Helpers::VectorCanvasExtensions;
using namespace platform;

// A 540 x 960 screen under a canvas scaled to a 1080 x 1920 reference: the canvas is 1080 x 1920 units.
// The main camera stands at the origin looking along +z with a 60 degree field of view.
class CanvasPointsTest : public EngineTest {
protected:
    CanvasPointsTest() {
        Screen::SetSize(540, 960);
        SceneObject& c = scene().CreateObject("Canvas");
        canvas = &c.AddComponent<Canvas>();
        c.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};
        SceneObject& camObject = scene().CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        cam = &camObject.AddComponent<Camera>();
    }
    ~CanvasPointsTest() override { engine.scenes().Unload(); }

    static void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
        EXPECT_NEAR(got.z, want.z, tol);
    }

    Canvas* canvas = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CanvasPointsTest, ViewportAndCanvasPointsConvertBothWays) {
    ASSERT_EQ(canvas->size(), (Vector2{1080, 1920}));
    struct Case {
        Vector3 viewport, canvasPoint;
    } cases[] = {
        {{0.5f, 0.5f, 0}, {0, 0, 0}},        {{0, 0, 0}, {-540, -960, 0}},         {{1, 1, 0}, {540, 960, 0}},
        {{0.75f, 0.25f, 0}, {270, -480, 0}}, {{1.5f, -0.5f, 0}, {1080, -1920, 0}}, // off the canvas works too
    };
    for (const Case& c : cases) {
        ExpectNear(VectorCanvasExtensions::ViewPortToCanvasPoint(c.viewport, *canvas), c.canvasPoint);
        ExpectNear(VectorCanvasExtensions::CanvasToViewPort(c.canvasPoint, *canvas), c.viewport, 1e-6f);
    }
    // Depth is dropped either way.
    EXPECT_EQ(VectorCanvasExtensions::ViewPortToCanvasPoint({0.5f, 0.5f, 7}, *canvas).z, 0.0f);
    EXPECT_EQ(VectorCanvasExtensions::CanvasToViewPort({0, 0, 7}, *canvas).z, 0.0f);
}

TEST_F(CanvasPointsTest, WorldAndScreenPointsGoThroughTheCamerasViewport) {
    const float t = std::tan(30.0f * Mathf::Deg2Rad), aspect = 540.0f / 960.0f;
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint({0, 0, 10}, *canvas), {0, 0, 0});
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint({10 * t * aspect, 10 * t, 10}, *canvas),
               {540, 960, 0});
    // An explicit camera wins over the main one.
    SceneObject& other = scene().CreateObject("other camera");
    other.transform().SetPosition({5, 0, 0});
    Camera& side = other.AddComponent<Camera>();
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint({5, 0, 10}, *canvas, &side), {0, 0, 0});

    ExpectNear(VectorCanvasExtensions::ScreenToCanvasPoint({405, 240, 0}, *canvas), {270, -480, 0});
    ExpectNear(VectorCanvasExtensions::ScreenToCanvasPoint({405, 240, 0}, *canvas, &side), {270, -480, 0});
}

TEST_F(CanvasPointsTest, CanvasToWorldPointWalksTheViewportRayByTheDepthDifference) {
    // The ray starts on the near plane (0.3 in front), so the centre lands at 10.3.
    ExpectNear(VectorCanvasExtensions::CanvasToWorldPoint({0, 0, 0}, 10, *canvas, *cam), {0, 0, 10.3f});
    // The right edge: along the slanted ray, 10 units from its start.
    ExpectNear(VectorCanvasExtensions::CanvasToWorldPoint({540, 0, 0}, 10, *canvas, *cam),
               {3.18622f, 0, 9.81101f});
    // The distance is |camera z - zDepth|.
    cam->transform().SetPosition({0, 0, -5});
    ExpectNear(VectorCanvasExtensions::CanvasToWorldPoint({0, 0, 0}, 10, *canvas, *cam), {0, 0, 10.3f});
    ExpectNear(VectorCanvasExtensions::CanvasToWorldPoint({0, 0, 0}, -20, *canvas, *cam), {0, 0, 10.3f});

    // Back to the canvas: the same point.
    Vector3 w = VectorCanvasExtensions::CanvasToWorldPoint({-300, 500, 0}, 12, *canvas, *cam);
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint(w, *canvas, cam), {-300, 500, 0}, 1e-2f);
}

TEST_F(CanvasPointsTest, AnElementOfACameraCanvasConvertsBackToItsCanvasPoint) {
    // The interface camera of the currency flights: its canvas fills its view.
    SceneObject& uiCamObject = scene().CreateObject("ui camera");
    uiCamObject.transform().SetPosition({100, 0, 0});
    Camera& uiCam = uiCamObject.AddComponent<Camera>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Ref<Camera>(uiCam);
    canvas->planeDistance = 10;
    SceneObject& icon = scene().CreateObject("counter", &canvas->transform());
    RectLayout& r = icon.AddComponent<RectLayout>();
    r.SetAnchors({1, 1}, {1, 1});
    r.SetAnchoredPosition({-100, -50});
    Frames(1);
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint(icon.transform().position(), *canvas, &uiCam),
               {440, 910, 0}, 1e-2f);
}

TEST_F(CanvasPointsTest, WithoutAnyCameraAWorldPointWarnsAndGivesTheCentre) {
    cam->sceneObject().SetTag("Untagged");
    std::vector<std::string> warnings;
    engine.log().Subscribe([&](LogType type, const std::string& m, const std::string&) {
        if (type == LogType::Warning) warnings.push_back(m);
    });
    ExpectNear(VectorCanvasExtensions::WorldToCanvasPoint({1, 2, 3}, *canvas), {0, 0, 0});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no main camera"), std::string::npos);
    // Screen points need no camera: every camera covers the whole screen.
    ExpectNear(VectorCanvasExtensions::ScreenToCanvasPoint({540, 960, 0}, *canvas), {540, 960, 0});
}

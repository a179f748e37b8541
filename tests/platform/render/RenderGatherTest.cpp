/*
 * Builds small scenes, calls GatherScene and checks the flat draw list it fills: meshes, lines,
 * billboards, camera and screen size. The fixture keeps one list for the whole test, so tests that
 * gather twice also show that old entries are dropped and that changes to materials or visibility
 * arrive with the next call. The last test fills the list by hand first and leaves out the camera,
 * to pin down the defaults.
 */
#include "platform/render/RenderGather.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Compares element by element with a tolerance of 1e-5, since the same transform computed by two
// routes may differ in the last bits.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-5f) return false;
    return true;
}
// Counts by exact colour, which works as a way to tell objects apart because the tests give red
// and blue to different ones.
int CountColor(const DrawList& d, Color c) {
    int n = 0;
    for (const MeshDraw& m : d.meshes)
        n += m.color == c;
    return n;
}
} // namespace

class RenderGatherTest : public EngineTest {
protected:
    // The size is fixed before a test body runs because it sets the aspect ratio of the
    // projection: 540 / 960 = 0.5625.
    RenderGatherTest() { Screen::SetSize(540, 960); }

    Camera& MakeCamera() {
        SceneObject& o = scene().CreateObject("camera");
        // The camera is found through this tag; the test that makes no such object gets the
        // default view instead.
        o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation({0, 14, -10}, Quaternion::Euler(55, 0, 0));
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = Color::FromHex(0x203040);
        return c;
    }

    MaterialRef red = Material::Create("red", Color::red());
    MaterialRef blue = Material::Create("blue", Color::blue());
    // Reused between calls within a test, so GatherScene has to replace its contents and not
    // append to them.
    DrawList list;
};

TEST_F(RenderGatherTest, VisibleRenderersOnlyWithTheirMaterialsAndMainCamera) {
    Camera& cam = MakeCamera();
    MeshRenderer& shown =
        Primitives::Create(scene(), "shown", PrimitiveKind::Sphere, red, nullptr, {1, 2, 3});
    // The material is changed after the renderer was made, so the values expected below must be
    // read from it at gathering time.
    red->mainTextureOffset = {0, 0.25f};
    red->renderQueue = 3002;
    // Whatever must stay hidden is blue and the one visible object is red, so a wrong entry is
    // recognisable by its colour.
    Primitives::Create(scene(), "hiddenObject", PrimitiveKind::Box, blue).sceneObject().SetActive(false);
    Primitives::Create(scene(), "disabledRenderer", PrimitiveKind::Box, blue).SetEnabled(false);
    // A child of an inactive parent is not drawn either.
    SceneObject& parent = scene().CreateObject("parent");
    Primitives::Create(scene(), "child", PrimitiveKind::Box, blue, &parent.transform());
    parent.SetActive(false);

    GatherScene(scene(), list);

    // An ASSERT, because the next line indexes the list and would read out of bounds if it were
    // empty.
    ASSERT_EQ(list.meshes.size(), 1u);
    const MeshDraw& d = list.meshes[0];
    EXPECT_EQ(d.kind, PrimitiveKind::Sphere);
    EXPECT_EQ(d.color, Color::red());
    EXPECT_EQ(d.textureOffset, (Vector2{0, 0.25f}));
    EXPECT_EQ(d.renderQueue, 3002);
    EXPECT_TRUE(SameMatrix(d.world, shown.transform().localToWorldMatrix()));
    EXPECT_TRUE(SameMatrix(list.camera.view, cam.worldToCameraMatrix()));
    EXPECT_TRUE(SameMatrix(list.camera.projection, cam.projectionMatrix()));
    EXPECT_EQ(list.camera.clearColor, Color::FromHex(0x203040));
    EXPECT_EQ(list.camera.position, cam.transform().position());
    EXPECT_EQ(list.screenWidth, 540);
    EXPECT_EQ(list.screenHeight, 960);
}

TEST_F(RenderGatherTest, VisibilityFollowsEnableActivationAndDestruction) {
    MakeCamera();
    MeshRenderer& a = Primitives::Create(scene(), "a", PrimitiveKind::Box, red);
    MeshRenderer& b = Primitives::Create(scene(), "b", PrimitiveKind::Box, blue);
    MeshRenderer& c = Primitives::Create(scene(), "c", PrimitiveKind::Box, blue);
    // Gathers anew on each call and leaves the result in the shared list, so a CountColor after it
    // looks at the same state as the count just checked.
    auto gathered = [&] {
        GatherScene(scene(), list);
        return list.meshes.size();
    };
    EXPECT_EQ(gathered(), 3u);
    a.SetEnabled(false);
    EXPECT_EQ(gathered(), 2u);
    EXPECT_EQ(CountColor(list, Color::red()), 0);
    b.sceneObject().SetActive(false);
    EXPECT_EQ(gathered(), 1u);
    // Both objects were hidden in different ways, a by its component and b by its object. Undoing
    // each must bring the count from 1 back to 3.
    a.SetEnabled(true);
    b.sceneObject().SetActive(true);
    EXPECT_EQ(gathered(), 3u);
    EXPECT_EQ(CountColor(list, Color::red()), 1);
    scene().Destroy(c.sceneObject());
    // Destroy needs the frame to take effect before the next gathering; after it a and b remain,
    // one red and one blue.
    Frames(1);
    EXPECT_EQ(gathered(), 2u);
    EXPECT_EQ(CountColor(list, Color::blue()), 1);
}

TEST_F(RenderGatherTest, MeshTransformExtraMaterialsAndShadows) {
    MakeCamera();
    MaterialRef glow = Material::Create("glow", Color(1, 1, 0, 0.5f), Material::kTransparentQueue);
    // Set on the glow material alone, so the lit flags below prove that each pass takes the value
    // from its own material.
    glow->unlit = true;
    MeshRenderer& r = Primitives::Create(scene(), "gun", PrimitiveKind::Cylinder, red, nullptr, {0, 1, 0});
    r.meshOffset = {0, 0, 0.5f};
    r.meshScale = {0.1f, 0.1f, 1};
    r.castShadows = false;
    // The second opaque material would only hide the first: no pass. The transparent one is an overlay.
    r.SetSharedMaterials({red, blue, glow});

    GatherScene(scene(), list);

    // Three materials give two passes: red is the base, blue is skipped and glow follows, so index
    // 1 is the third material and not the second.
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].color, Color::red());
    EXPECT_TRUE(list.meshes[0].lit);
    EXPECT_EQ(list.meshes[1].color, glow->color);
    EXPECT_FALSE(list.meshes[1].lit);
    EXPECT_EQ(list.meshes[1].renderQueue, Material::kTransparentQueue);
    EXPECT_FALSE(list.meshes[0].castsShadow);
    // The mesh offset and scale stand on the right because they apply first, inside the object's
    // space; the object's own transform then carries the result into the world.
    Matrix4x4 expected =
        r.transform().localToWorldMatrix() * Matrix4x4::TRS({0, 0, 0.5f}, {}, {0.1f, 0.1f, 1});
    EXPECT_TRUE(SameMatrix(list.meshes[0].world, expected));
    // The far end of the unit primitive lands at z = 0.5 + 0.5 in the object's space.
    Vector3 tip = list.meshes[0].world.MultiplyPoint3x4({0, 0, 0.5f});
    EXPECT_NEAR(tip.z, 1.0f, 1e-5f);
    // The height comes from the object's position of y = 1, as the mesh offset and the chosen
    // point both have y = 0.
    EXPECT_NEAR(tip.y, 1.0f, 1e-5f);
}

TEST_F(RenderGatherTest, LinesInWorldAndLocalSpaceWithMaterialTint) {
    MakeCamera();
    SceneObject& o = scene().CreateObject("guide");
    // The object is moved although its line uses world space: the points must come out unchanged,
    // with x still 0 and not 10.
    o.transform().SetPosition({10, 0, 0});
    auto& world = o.AddComponent<LineRenderer>();
    world.positions = {{0, 0.1f, 0}, {0, 0.1f, 5}};
    // Line colour and material colour are multiplied: (1, 1, 1, 0.5) times (0, 1, 0, 1) gives the
    // (0, 1, 0, 0.5) expected below.
    world.color = Color(1, 1, 1, 0.5f);
    world.SetSharedMaterial(Material::Create("line", Color(0, 1, 0, 1)));
    world.width = 0.3f;
    SceneObject& o2 = scene().CreateObject("local");
    o2.transform().SetPosition({10, 0, 0});
    auto& local = o2.AddComponent<LineRenderer>();
    local.useWorldSpace = false;
    local.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    // Closing the line is passed on as a flag; the first point is not repeated, so three points
    // stay three.
    local.loop = true;
    auto& single = scene().CreateObject("dot").AddComponent<LineRenderer>();
    single.positions = {{0, 0, 0}}; // one point draws nothing

    GatherScene(scene(), list);

    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0].points[1], (Vector3{0, 0.1f, 5}));
    EXPECT_EQ(list.lines[0].color, Color(0, 1, 0, 0.5f));
    EXPECT_FLOAT_EQ(list.lines[0].width, 0.3f);
    ASSERT_EQ(list.lines[1].points.size(), 3u);
    // The local point (1, 0, 1) is moved by the object's x of 10, giving 11.
    EXPECT_NEAR(list.lines[1].points[2].x, 11.0f, 1e-5f);
    EXPECT_TRUE(list.lines[1].loop);

    world.SetEnabled(false);
    GatherScene(scene(), list);
    ASSERT_EQ(list.lines.size(), 1u);
    // Three points identify the local line, which has moved up to index 0 now that the world line
    // is disabled.
    EXPECT_EQ(list.lines[0].points.size(), 3u);
}

TEST_F(RenderGatherTest, DashedLinesCarryTheirMaterialsTextureOffsetAndScale) {
    MakeCamera();
    auto& dashed = scene().CreateObject("guide").AddComponent<LineRenderer>();
    dashed.positions = {{0, 0, 0}, {0, 0, 4}};
    dashed.pattern = LinePattern::Dashes;
    MaterialRef m = Material::Create("dashes");
    m->mainTextureScale = {3, 1};
    m->mainTextureOffset = {-0.25f, 0};
    dashed.SetSharedMaterial(m);
    // This line has no material, so it shows the fallback texture scale of (1, 1).
    auto& plain = scene().CreateObject("plain").AddComponent<LineRenderer>();
    plain.positions = {{1, 0, 0}, {1, 0, 4}};

    GatherScene(scene(), list);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_TRUE(list.lines[0].dashed);
    EXPECT_EQ(list.lines[0].textureScale, (Vector2{3, 1}));
    EXPECT_EQ(list.lines[0].textureOffset, (Vector2{-0.25f, 0}));
    EXPECT_FALSE(list.lines[1].dashed);
    EXPECT_EQ(list.lines[1].textureScale, (Vector2{1, 1}));
    // A material of the overlay queue puts its line over the scene; the others keep to depth.
    EXPECT_FALSE(list.lines[0].onTop);
    // The material is changed in place and its line follows without being assigned again.
    m->renderQueue = Material::kOverlayQueue;
    GatherScene(scene(), list);
    EXPECT_TRUE(list.lines[0].onTop);
    EXPECT_FALSE(list.lines[1].onTop);
    // Scrolling is a change of the offset, seen at the next gathering.
    m->mainTextureOffset.x -= 0.5f;
    GatherScene(scene(), list);
    EXPECT_FLOAT_EQ(list.lines[0].textureOffset.x, -0.75f);
}

TEST_F(RenderGatherTest, LiveParticlesBecomeBillboards) {
    MakeCamera();
    SceneObject& o = scene().CreateObject("sparks");
    o.transform().SetPosition({0, 5, 0});
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.bursts = {{0, 12}};
    fx.emissionRate = 0;
    fx.startColor = Color::yellow();
    fx.startSize = 0.5f;
    // Long enough that no particle dies in the two frames before gathering, so all 12 are still
    // there to count.
    fx.startLifetime = 10;
    Frames(2);

    GatherScene(scene(), list);

    ASSERT_EQ(list.billboards.size(), 12u);
    for (const BillboardDraw& b : list.billboards) {
        EXPECT_EQ(b.color, Color::yellow());
        EXPECT_FLOAT_EQ(b.size, 0.5f);
        // The particles may already have moved, so only nearness to the emitter at (0, 5, 0) is
        // checked.
        EXPECT_LT(Vector3::Distance(b.position, {0, 5, 0}), 1.0f);
    }
}

TEST_F(RenderGatherTest, WithoutMainCameraADefaultViewAndEveryListStartsEmpty) {
    Primitives::Create(scene(), "a", PrimitiveKind::Plane, red);
    // Stale entries are planted in lists this scene has nothing for, and in the clear colour, so
    // that a missing reset would be seen.
    list.ui.emplace_back();
    list.overlay.emplace_back();
    list.debugLines.emplace_back();
    list.camera.clearColor = Color::red();

    GatherScene(scene(), list);

    EXPECT_EQ(list.meshes.size(), 1u);
    EXPECT_TRUE(list.ui.empty());
    EXPECT_TRUE(list.overlay.empty());
    EXPECT_TRUE(list.debugLines.empty());
    EXPECT_EQ(list.camera.clearColor, CameraDraw{}.clearColor);
    EXPECT_TRUE(SameMatrix(list.camera.view, Matrix4x4::identity()));
    // The default projection still takes its aspect ratio from the current screen size.
    EXPECT_TRUE(SameMatrix(list.camera.projection, Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 1000)));
}

/*
 * Checks that a camera's mappings between world, screen, viewport and ray agree with one another,
 * and which camera counts as the main one. Both tests take their camera from MakeCamera, which
 * tags it and tilts it by 55 degrees, so the mappings run on a pose that is not trivial. The
 * second test follows the main camera from none, to the new one, and back to none once it is
 * disabled.
 */
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "support/EngineFixture.h"

using namespace platform;

class CameraTest : public EngineTest {
protected:
    Camera& MakeCamera(bool ortho) {
        SceneObject& o = scene().CreateObject("cam");
        o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation({0, 12, -8}, Quaternion::Euler(55, 0, 0));
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
};

TEST_F(CameraTest, WorldScreenWorldRoundTripsForBothProjections) {
    Screen::SetSize(540, 960);
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera(ortho);
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 0.5f, 10}, Vector3{-4, 2, 30}}) {
            Vector3 s = cam.WorldToScreenPoint(p);
            Vector3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << ortho;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << ortho;
            EXPECT_NEAR(back.z, p.z, 1e-3f) << ortho;
            // The ray through the screen point passes through the world point.
            Ray r = cam.ScreenPointToRay(s);
            // The dot product is the distance along a unit direction to the point nearest p, so
            // the next check measures how far p lies off the ray.
            Vector3 onRay = r.GetPoint(Vector3::Dot(p - r.origin, r.direction));
            EXPECT_NEAR(Vector3::Distance(onRay, p), 0.0f, 1e-3f) << ortho;
        }
        // Removed at once, so the first pass's camera is gone before the second pass tags another.
        scene().DestroyImmediate(cam.sceneObject());
    }
}

TEST_F(CameraTest, CentreOfViewAndMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = MakeCamera(false);
    EXPECT_EQ(Camera::main(), &cam);
    Vector3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    Vector3 v = cam.WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 10.0f, 1e-3f);
    // Something above the view's centre line shows higher on the screen.
    EXPECT_GT(cam.WorldToViewportPoint(ahead + cam.transform().up()).y, 0.5f);
    EXPECT_GT(cam.WorldToViewportPoint(ahead + cam.transform().right()).x, 0.5f);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

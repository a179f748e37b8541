/*
 * Adds tagged camera objects to a scene; the overview camera is the main one, unparented, then
 * placed.
 */
#include "content/CameraBuild.h"
#include "content/Palette.h"

namespace content {

using namespace platform;

Camera& BuildMainCamera(Scene& s, float fieldOfView, Transform* parent) {
    SceneObject& cam = s.CreateObject("Main Camera", parent);
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.backgroundColor = Palette::Sky;
    return camera;
}

Camera& BuildOverviewCamera(Scene& s) {
    Camera& camera = BuildMainCamera(s, 60);
    // Tilted 52 degrees down from height 17, the view's centre meets the ground near z = 4.3.
    camera.sceneObject().transform().SetPositionAndRotation({0, 17, -9.0f}, Quaternion::Euler(52, 0, 0));
    return camera;
}

} // namespace content

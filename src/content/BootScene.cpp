/*
 * Sets up one camera, 14 up and 12 back, pitched 55 degrees, tagged MainCamera so FindWithTag can
 * find it.
 */
#include "content/BootScene.h"
#include "platform/render/Camera.h"

namespace content {

void BuildBootScene(platform::Scene& scene) {
    using namespace platform;
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPositionAndRotation({0, 14, -12}, Quaternion::Euler(55, 0, 0));
    cam.AddComponent<Camera>();
}

} // namespace content

/*
 * Start caches the main camera's object, and Update aims at a point that keeps the object's own x,
 * so the camera's sideways offset has no effect.
 */
#include "game/battlefield/FindCamera.h"
#include "platform/render/Camera.h"

void FindCamera::Start() {
    if (platform::Camera* cam = platform::Camera::main()) cameraMain = cam->sceneObject();
}

void FindCamera::Update() {
    if (!cameraMain) return;
    platform::Transform& t = transform();
    platform::Vector3 c = cameraMain->transform().position();
    platform::Vector3 p = t.position();
    // A camera at the object's own height and depth gives no direction to look along, so the last
    // rotation stays.
    if ((platform::Vector3{p.x, c.y, c.z} - p).SqrMagnitude() < 1e-10f) return;
    t.LookAt({p.x, c.y, c.z});
    platform::Vector3 e = t.eulerAngles();
    t.SetEulerAngles({-e.x, 0, e.z});
}

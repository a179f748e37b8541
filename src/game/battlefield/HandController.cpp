/*
 * Places a hand picture at the pointer each frame, then passes the button state to the animator
 * and, when enabled, rolls the hand with the pointer's motion. Start must store the resting
 * rotation before the first sway, since each sway is worked out from it and not from the current
 * rotation.
 */
#include "game/battlefield/HandController.h"
#include "platform/core/Clock.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

using platform::Quaternion;
using platform::Vector3;

void HandController::Start() {
    if (_hideMouse) platform::Input::Current().SetCursorVisible(false);
    origin_rotation = transform().localRotation();
}

void HandController::Update() {
    platform::Input& in = platform::Input::Current();
    if (UICamera) {
        Vector3 p = UICamera->ScreenToWorldPoint(in.mousePosition());
        transform().SetPosition({p.x, p.y, 0});
    } else if (auto* canvas = sceneObject().GetComponentInParent<platform::Canvas>()) {
        // On a screen canvas, which needs no camera: canvas points from its centre, in canvas units.
        float f = canvas->scaleFactor();
        Vector3 m = in.mousePosition();
        // On a 1920 by 1080 screen with a scale factor of 2, a pointer at (1440, 540) gives (240,
        // 0).
        transform().SetLocalPosition({(m.x - static_cast<float>(platform::Screen::width()) / 2) / f,
                                      (m.y - static_cast<float>(platform::Screen::height()) / 2) / f, 0});
    }
    // The state changes only on the press and release frames and holds its value in between.
    if (in.GetMouseButtonDown(0))
        _isHolding = true;
    else if (in.GetMouseButtonUp(0) && _isHolding)
        _isHolding = false;
    SetAnimator();
    if (_swayActive) UpdateSway();
}

void HandController::SetAnimator() {
    if (_animator) _animator->SetBool("isHolding", _isHolding);
}

void HandController::UpdateSway() {
    platform::Input& in = platform::Input::Current();
    float mx = in.GetAxis("Mouse X"), my = in.GetAxis("Mouse Y");
    Quaternion q = origin_rotation * Quaternion::AngleAxis(-intensity * mx, Vector3::up()) *
                   Quaternion::AngleAxis(intensity * my, Vector3::right());
    // Only the z part of the combined turn is kept, so the hand rolls in the screen plane and does
    // not tip out of it. With the pointer still, what remains is the z part of the resting
    // rotation.
    Quaternion target = Quaternion(0, 0, q.z, 1).Normalized();
    // The share of the remaining turn covered this frame: 0.02 s with a smooth of 5 gives a tenth.
    float t = platform::Clock::Current().deltaTime() * smooth;
    transform().SetLocalRotation(Quaternion::Slerp(transform().localRotation(), target, t));
}

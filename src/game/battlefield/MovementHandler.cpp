/*
 * Moves its own object forward along z while a level is running, and steers the player object
 * sideways within it by the pointer's horizontal travel. Update notes where a press began before
 * HandleMovement measures from it, so a new press starts with no jump.
 */
#include "game/battlefield/MovementHandler.h"
#include "game/level/InGameUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerDispatch.h"

using platform::Quaternion;
using platform::Vector3;

void MovementHandler::Start() {
    inGameUI = scene().FindObjectOfType<InGameUI>();
}

void MovementHandler::Update() {
    platform::Input& in = platform::Input::Current();
    if (in.GetMouseButtonDown(0)) lastPos = in.mousePosition().x;
    HandleMovement();
}

void MovementHandler::HandleMovement() {
    if (!inGameUI || !inGameUI->levelStarted || inGameUI->levelFinished) return;
    platform::Input& in = platform::Input::Current();
    platform::Transform& self = transform();
    self.SetPosition(self.position() + Vector3{0, 0, speed * platform::Clock::Current().deltaTime()});
    if (!player) return;
    platform::Transform& p = player->transform();
    float yaw = 0;
    // A press that began on the interface steers nothing.
    if (in.GetMouseButton(0) && !platform::PointerDispatch::IsPressOnUi()) {
        float width = static_cast<float>(platform::Screen::width());
        float x = in.mousePosition().x;
        float d = x - lastPos.value_or(width / 2);
        lastPos = x;
        Vector3 lp = p.localPosition();
        // Pixels per unit of sideways travel. With a width of 1080, a range of 2 and a swerve
        // speed of 1 it is 270, so a drag across the whole screen covers the 4 units from -2 to 2.
        float divisor = width / (swerveRange * 2 * swerveSpeed);
        float nx = divisor != 0 ? lp.x + d / divisor : lp.x;
        lp.x = platform::Mathf::Clamp(nx, -swerveRange, swerveRange);
        p.SetLocalPosition(lp);
        // Reaches the 45 degree limit at under half a pixel of travel in a frame; with no travel
        // the target is straight ahead again.
        yaw = platform::Mathf::Clamp(d * 100, -45.0f, 45.0f);
    }
    p.SetRotation(Quaternion::Slerp(p.rotation(), Quaternion::Euler(0, yaw, 0), rotationSpeed));
    if (anim && !anim->GetBool("isRunning")) anim->SetBool("isRunning", true);
}

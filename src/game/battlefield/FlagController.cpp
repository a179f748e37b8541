/*
 * Shows, hides and drags a group of flags along z. A drag begins with StartFlagMovement, which
 * stores the offset between pointer and group, and goes on with SetFlagPose, which relies on that
 * offset. The first child slides inside a window of 6 units either way, and past its edge the
 * group and the camera scroll together.
 */
#include "game/battlefield/FlagController.h"
#include "platform/core/Clock.h"

using platform::Vector3;

void FlagController::OpenFlagObjs() {
    for (platform::Transform* c : transform().children())
        c->sceneObject().SetActive(true);
}

Vector3 FlagController::CloseFlagObjs() {
    for (platform::Transform* c : transform().children())
        c->sceneObject().SetActive(false);
    // The caller gets the first flag's place, or the origin for a group without children.
    return transform().childCount() > 0 ? transform().GetChild(0).position() : Vector3{};
}

void FlagController::StartFlagMovement(Vector3 MousePose, platform::Transform& /*camose*/,
                                       platform::Transform& trench) {
    Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, trench.position().z});
    // Taken after the group has moved to the trench, so an unmoved pointer maps exactly to the
    // group's new position.
    poseDifference = MousePose - transform().position();
}

void FlagController::SetFlagPose(Vector3 MousePose, platform::Transform& campose, platform::Vector4 Range) {
    if (transform().childCount() == 0) return;
    Vector3 p = MousePose - poseDifference;
    // How far the drag has gone, measured from the group: as the group scrolls after the pointer,
    // this shrinks again.
    float l = transform().InverseTransformPoint(p).z;
    platform::Transform& flag = transform().GetChild(0);
    Vector3 local = flag.localPosition();
    // Scrolling runs at 18 units a second: a frame of 0.02 s moves group and camera by 0.36.
    float step = 18 * platform::Clock::Current().deltaTime();
    if (l > -6 && l < 6) {
        flag.SetLocalPosition({local.x, local.y, l});
    } else if (l > 6) {
        flag.SetLocalPosition({local.x, local.y, 6});
        // Forward scrolling is bounded by the group's own z, backward scrolling below by the
        // camera's z.
        if (transform().position().z < Range.z + 1) {
            transform().SetPosition(transform().position() + Vector3{0, 0, step});
            campose.SetPosition(campose.position() + Vector3{0, 0, step});
        }
    } else if (l < -6) {
        flag.SetLocalPosition({local.x, local.y, -6});
        if (campose.position().z > Range.w) {
            transform().SetPosition(transform().position() - Vector3{0, 0, step});
            campose.SetPosition(campose.position() - Vector3{0, 0, step});
        }
    }
}

#pragma once
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"
#include "platform/scene/Component.h"

// A group of flag objects (its direct children) that the player drags along the lane.
class FlagController : public platform::Component {
public:
    platform::Vector3 poseDifference;

    void OpenFlagObjs();
    platform::Vector3 CloseFlagObjs();
    void StartFlagMovement(platform::Vector3 MousePose, platform::Transform& camose,
                           platform::Transform& trench);
    void SetFlagPose(platform::Vector3 MousePose, platform::Transform& campose, platform::Vector4 Range);
};

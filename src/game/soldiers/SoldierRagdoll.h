#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

// Turns a figure into a ragdoll when it dies. Parts 0 and 1 carry box colliders, 2 to 9 capsules, 10 and
// up spheres; each carries a rigid body.
class SoldierRagdoll : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> ragdollgo;

    void Ragdollonoff(bool control, bool side);
};

#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include <vector>

// Turns a figure into a ragdoll when it dies. Parts 0 and 1 carry box colliders, 2 to 9 capsules, 10 and
// up spheres; each carries a rigid body.
class SoldierRagdoll : public platform::Component {
public:
    // Ragdolls falling at once in a scene at most; past it the dead lie down where they fell, without
    // bodies, so that a mass death costs no more than this many ragdolls' bodies and contacts.
    static constexpr int kMostInFlight = 128;

    std::vector<platform::Ref<platform::SceneObject>> ragdollgo;

    void Ragdollonoff(bool control, bool side);
    // Whether this figure fell as a ragdoll (false when it lay down past the limit, or lives).
    bool inFlight() const { return inFlight_; }

    void OnDestroy() override;

private:
    void Land();
    bool inFlight_ = false;
};

// The ragdolls of a scene now in flight (see SoldierRagdoll::kMostInFlight).
class RagdollsInFlight : public platform::SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return platform::SystemOrder::Bookkeeping; }
    int count = 0;
};

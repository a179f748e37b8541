#pragma once
#include "platform/anim/AnimControllerDefinition.h"
#include "platform/anim/Forward.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Advances every enabled controller on an active object with the scaled delta, in creation order, at the
// frame's animation step; keeps the scene's parsed controller definitions by name.
class AnimationSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::Animation; }

    // The definition of data/anim/NAME.json, parsed on first use; throws DataError on a faulty file
    // (nothing is cached then).
    std::shared_ptr<const AnimControllerDefinition> Definition(const std::string& name);
    void Register(AnimController& controller);
    // Registered controllers that are alive, active or not.
    size_t controllerCount() const;

    void OnAnimate(float delta) override;

private:
    ComponentList controllers_;                // the active and enabled ones, in creation order
    std::vector<Ref<AnimController>> joining_; // registered during a pass: they start with the next frame
    struct Cached {
        std::string name;
        std::shared_ptr<const AnimControllerDefinition> definition;
    };
    std::vector<Cached> cache_;
};

} // namespace platform

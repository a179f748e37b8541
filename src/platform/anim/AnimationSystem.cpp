/*
 * Shares parsed definitions by name and updates the enrolled controllers on each OnAnimate. A
 * controller registered during that walk waits in joining_ and is enrolled afterwards, so the list
 * does not grow while it is walked.
 */
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimController.h"
#include "platform/scene/Scene.h"

namespace platform {

std::shared_ptr<const AnimControllerDefinition> AnimationSystem::Definition(const std::string& name) {
    for (const Cached& c : cache_)
        if (c.name == name) return c.definition;
    auto def = AnimControllerDefinition::Load(name);
    cache_.push_back({name, def});
    return def;
}

void AnimationSystem::Register(AnimController& controller) {
    if (controllers_.walking())
        joining_.emplace_back(controller);
    else
        scene().Enrol(controller, controllers_);
}

size_t AnimationSystem::controllerCount() const {
    size_t n = controllers_.enrolled();
    for (const auto& ref : joining_)
        n += ref ? 1 : 0;
    return n;
}

void AnimationSystem::OnAnimate(float delta) {
    controllers_.Walk([delta](Component& c) { static_cast<AnimController&>(c).Update(delta); });
    // A waiting controller that no longer exists yields null and is dropped.
    for (auto& ref : joining_)
        if (AnimController* c = ref.Get()) scene().Enrol(*c, controllers_);
    joining_.clear();
}

} // namespace platform

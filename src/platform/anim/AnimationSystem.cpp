/*
 * Parses each controller definition once per name and updates the registered controllers at the
 * animation step. Controllers are held as Refs sorted by instance id, so the update order does not
 * depend on when each one registered. Dead Refs are dropped on registration and before each pass.
 */
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimController.h"
#include <algorithm>

namespace platform {

std::shared_ptr<const AnimControllerDefinition> AnimationSystem::Definition(const std::string& name) {
    for (const Cached& c : cache_)
        if (c.name == name) return c.definition;
    auto def = AnimControllerDefinition::Load(name);
    cache_.push_back({name, def});
    return def;
}

void AnimationSystem::Register(AnimController& controller) {
    std::erase_if(controllers_, [](const Ref<AnimController>& r) { return !r; });
    uint64_t id = controller.instanceId();
    // Dead Refs must be gone before this search, since it reads the id through each one. An equal
    // id means a repeated registration, which changes nothing.
    auto at = std::find_if(controllers_.begin(), controllers_.end(),
                           [id](const Ref<AnimController>& r) { return r->instanceId() >= id; });
    if (at != controllers_.end() && (*at)->instanceId() == id) return;
    controllers_.insert(at, Ref<AnimController>(controller));
}

size_t AnimationSystem::controllerCount() const {
    return static_cast<size_t>(std::count_if(controllers_.begin(), controllers_.end(),
                                             [](const Ref<AnimController>& r) { return bool(r); }));
}

void AnimationSystem::OnAnimate(float delta) {
    std::erase_if(controllers_, [](const Ref<AnimController>& r) { return !r; });
    // Controllers registered by events during this pass start with the next frame.
    std::vector<Ref<AnimController>> pass = controllers_;
    // Each Ref is resolved just before its turn, so a controller destroyed by an earlier update is
    // skipped.
    for (auto& ref : pass)
        if (AnimController* c = ref.Get())
            if (c->isActiveAndEnabled()) c->Update(delta);
}

} // namespace platform

/*
 * Changes to a scene object are stored here first and then passed to its Scene, which looks after
 * names, layers, active flags and attached components. Setters given the current value return
 * early, so the scene is told only of real changes.
 */
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scene.h"
#include <utility>

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {
}

SceneObject::~SceneObject() = default;

const std::string& SceneObject::Untagged() {
    static const std::string untagged = "Untagged";
    return untagged;
}

void SceneObject::SetName(std::string n) {
    if (n == name_) return;
    std::string old = std::exchange(name_, std::move(n));
    // name_ already holds the new name by now, so the old one has to be passed along.
    scene_->Renamed(*this, old);
}

void SceneObject::SetTag(std::string t) {
    if (t == Untagged())
        tag_.reset();
    else if (tag_)
        *tag_ = std::move(t);
    else
        tag_ = std::make_unique<std::string>(std::move(t));
}

void SceneObject::SetLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    scene_->OnLayerChanged(*this);
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on || !IsAlive()) return;
    // Kept because the refresh overwrites activeInHierarchy_. Under an inactive parent it is false
    // before and after, so no change is reported.
    bool was = activeInHierarchy_;
    activeSelf_ = on;
    OnHierarchyActiveMaybeChanged(was);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
    // The whole subtree's flags are right before any callback runs.
    scene_->RefreshActiveInHierarchy(*this);
    bool now = activeInHierarchy_;
    if (now != wasActiveInHierarchy) scene_->OnActiveChanged(*this, now);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) {
    // Owner and hooks are set before the scene sees the component.
    c->owner_ = this;
    c->hooks_ = hooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsAdded_;
    scene_->OnComponentAttached(ref);
    return ref;
}

} // namespace platform

#include "platform/scene/SceneObject.h"
#include "platform/scene/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->sceneObject().activeSelf_) return false;
    return true;
}

void SceneObject::SetLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    scene_->OnLayerChanged(*this);
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on || !IsAlive()) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    OnHierarchyActiveMaybeChanged(was);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) scene_->OnActiveChanged(*this, now);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsAdded_;
    scene_->OnComponentAttached(ref);
    return ref;
}

} // namespace platform

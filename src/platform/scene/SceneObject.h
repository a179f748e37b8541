#pragma once
#include "platform/scene/BehaviourHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Scene;

// A node of the scene: name, tag, layer, active flag, transform and the components it owns.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string n);

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_ ? *tag_ : Untagged(); }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag() == t; }
    int layer() const { return layer_; }
    // Tells the scene's systems at once, so queries by layer see the change.
    void SetLayer(int l);

    // Whether the scene's state hash takes this object and its children in (pictures of no consequence to the
    // game, such as pooled effects, are left out).
    bool inStateHash() const { return inStateHash_; }
    void SetInStateHash(bool on) { inStateHash_ = on; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents (kept up to date as they change).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // How many components were ever added, for systems that cache what an object holds.
    uint32_t componentsAdded() const { return componentsAdded_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Called by Transform when the parent changes.
    void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);

private:
    friend class Scene;
    Component& Attach(std::unique_ptr<Component> c, uint8_t hooks);
    template <class T, class F>
    void VisitDepthFirst(bool includeInactive, F&& f) const;

    static const std::string& Untagged();

    std::string name_;
    Scene* scene_;
    Transform transform_;
    std::unique_ptr<std::string> tag_; // null for "Untagged", which nearly every object is
    int layer_ = 0;
    bool activeSelf_ = true;
    bool inStateHash_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool constructing_ = false;
    bool wokeInBuild_ = false; // woken by its own build while an enclosing one is still open
    uint32_t componentsAdded_ = 0;
    // Declared after transform_, so components are destroyed first, while the transform and tag
    // still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace platform

// Component must be complete for the templates below.
#include "platform/scene/Component.h"

namespace platform {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), BehaviourHooks::Of<T>());
    return ref;
}

// T may be a base class, as the cast matches derived components too; with several matches the
// first attached wins.
template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Visits this object, then each child's subtree in sibling order. An inactive object ends its
// whole branch unless includeInactive is set. A false from f ends the descent below that object
// only; its siblings are still visited.
template <class T, class F>
void SceneObject::VisitDepthFirst(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    if (!f(*this)) return;
    for (Transform* child : transform_.children())
        child->sceneObject().template VisitDepthFirst<T>(includeInactive, f);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst<T>(includeInactive, [&](const SceneObject& o) {
        // Siblings are still visited after a hit, so this guard keeps a later one from replacing
        // found.
        if (found) return false;
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Results come parent before children, and on one object in attach order.
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDepthFirst<T>(includeInactive, [&](const SceneObject& o) {
        for (T* t : o.GetComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        // Skips rather than stops, since an inactive object can have an active parent: with this
        // object off and its parent on, the parent's T is returned.
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

} // namespace platform

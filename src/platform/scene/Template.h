#pragma once
#include "platform/scene/Scene.h"
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A stored object recipe: a named function that builds an object tree (components and their authored
// values) plus the recipe's own position and rotation. Copies share the recipe.
class Template {
public:
    using Recipe = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe, Vector3 position = {}, Quaternion rotation = {});

    const std::string& name() const { return name_; }
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    explicit operator bool() const { return recipe_ != nullptr; }

    // Builds a copy; Awake and OnEnable of its active components have run when these return, wherever they
    // are called (also inside another template's recipe or a scene build).
    // Without a pose the copy takes the template's own; a pose is in world space.
    SceneObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;
    SceneObject& Instantiate(Scene& scene, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr) const;

    template <class T>
    T* Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent = nullptr) const {
        return Instantiate(scene, position, rotation, parent).GetComponent<T>();
    }

    bool operator==(const Template& o) const { return recipe_ == o.recipe_; }

private:
    std::string name_;
    std::shared_ptr<const Recipe> recipe_;
    Vector3 position_;
    Quaternion rotation_;
};

} // namespace platform

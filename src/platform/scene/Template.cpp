/*
 * Builds a copy of a stored recipe inside a BuildScope that stays open until the root is posed and
 * the recipe has run.
 */
#include "platform/scene/Template.h"

namespace platform {

Template::Template(std::string name, Recipe recipe, Vector3 position, Quaternion rotation)
    : name_(std::move(name)), recipe_(std::make_shared<const Recipe>(std::move(recipe))), position_(position),
      rotation_(rotation) {
}

SceneObject& Template::Instantiate(Scene& scene, Transform* parent) const {
    Scene::BuildScope build(scene, true);
    SceneObject& root = scene.CreateObject(name_, parent);
    // Local to the parent and set before the recipe, which can read or change it.
    root.transform().SetLocalPositionAndRotation(position_, rotation_);
    if (recipe_) (*recipe_)(root);
    return root;
}

SceneObject& Template::Instantiate(Scene& scene, Vector3 position, Quaternion rotation,
                                   Transform* parent) const {
    Scene::BuildScope build(scene, true);
    SceneObject& root = scene.CreateObject(name_, parent);
    if (recipe_) (*recipe_)(root);
    // Set after the recipe, so the caller's world pose wins over what the recipe gave the root.
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

} // namespace platform

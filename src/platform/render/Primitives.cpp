/*
 * Builds a ready-to-draw object in one call: creates it in the scene, poses it, then gives it a
 * mesh renderer with the kind and material.
 */
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"

namespace platform {

MeshRenderer& Primitives::Create(Scene& scene, std::string name, PrimitiveKind kind, MaterialRef material,
                                 Transform* parent, Vector3 localPosition, Vector3 localScale,
                                 Quaternion localRotation) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    // The pose is local, so under a parent these values are relative to it.
    o.transform().SetLocalPositionAndRotation(localPosition, localRotation);
    o.transform().SetLocalScale(localScale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.primitive = kind;
    r.SetSharedMaterial(std::move(material));
    return r;
}

} // namespace platform

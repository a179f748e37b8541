/*
 * Creates nodes and primitives for the recipes. Mesh, Skinned and Add all end in Drawn, which
 * builds on Node, so layer and pose are handled in one place.
 */
#include "content/Shapes.h"

namespace content::Shapes {

using namespace platform;

SceneObject& Node(Scene& s, std::string name, Transform* parent, Vector3 pos, Quaternion rot) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    // Copied once, at creation: set the parent's layer before adding children. Without a parent
    // the object keeps its default layer.
    if (parent) o.SetLayer(parent->sceneObject().layer());
    o.transform().SetLocalPositionAndRotation(pos, rot);
    return o;
}

namespace {
template <class R>
R& Drawn(Scene& s, std::string name, PrimitiveKind kind, const MaterialRef& m, Transform* parent, Vector3 pos,
         Vector3 size, Quaternion rot) {
    SceneObject& o = Node(s, std::move(name), parent, pos, rot);
    R& r = o.AddComponent<R>();
    r.primitive = kind;
    // Size goes to the renderer, not the transform, so a mine's fuse keeps its own size under the
    // flat casing.
    r.meshScale = size;
    // The material is shared, so changing it affects each renderer that uses it.
    r.SetSharedMaterial(m);
    return r;
}
} // namespace

MeshRenderer& Mesh(Scene& s, std::string name, PrimitiveKind kind, const MaterialRef& m, Transform* parent,
                   Vector3 pos, Vector3 size, Quaternion rot) {
    return Drawn<MeshRenderer>(s, std::move(name), kind, m, parent, pos, size, rot);
}

SkinnedMeshRenderer& Skinned(Scene& s, std::string name, PrimitiveKind kind, const MaterialRef& m,
                             Transform* parent, Vector3 pos, Vector3 size, Quaternion rot) {
    return Drawn<SkinnedMeshRenderer>(s, std::move(name), kind, m, parent, pos, size, rot);
}

MeshRenderer& Add(SceneObject& to, std::string name, PrimitiveKind kind, const MaterialRef& m, Vector3 pos,
                  Vector3 size, Quaternion rot) {
    return Mesh(to.scene(), std::move(name), kind, m, &to.transform(), pos, size, rot);
}

} // namespace content::Shapes

#pragma once
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Forward.h"
#include <string>

namespace platform {

// Quick building of shapes from primitives: each call makes one object drawn as one primitive. Compound
// shapes (a tank: hull, turret, barrel) are trees of these.
struct Primitives {
    static MeshRenderer& Create(Scene& scene, std::string name, PrimitiveKind kind, MaterialRef material,
                                Transform* parent = nullptr, Vector3 localPosition = {},
                                Vector3 localScale = Vector3::one(), Quaternion localRotation = {});
};

} // namespace platform

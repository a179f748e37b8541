#pragma once
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include <string>

namespace content {

// Small builders for object trees made of primitives, so recipes read as the shape they make.
namespace Shapes {
// An empty node under parent at a local pose, on the parent's layer.
platform::SceneObject& Node(platform::Scene& s, std::string name, platform::Transform* parent,
                            platform::Vector3 pos = {}, platform::Quaternion rot = {});
// A node drawn as one primitive of the given size (the node itself stays unscaled, so children are not
// stretched).
platform::MeshRenderer& Mesh(platform::Scene& s, std::string name, platform::PrimitiveKind kind,
                             const platform::MaterialRef& m, platform::Transform* parent,
                             platform::Vector3 pos, platform::Vector3 size, platform::Quaternion rot = {});
// The same for a figure's body or skin.
platform::SkinnedMeshRenderer& Skinned(platform::Scene& s, std::string name, platform::PrimitiveKind kind,
                                       const platform::MaterialRef& m, platform::Transform* parent,
                                       platform::Vector3 pos, platform::Vector3 size,
                                       platform::Quaternion rot = {});
// Adds one more primitive to an existing renderer's node as a child (for compound props).
platform::MeshRenderer& Add(platform::SceneObject& to, std::string name, platform::PrimitiveKind kind,
                            const platform::MaterialRef& m, platform::Vector3 pos, platform::Vector3 size,
                            platform::Quaternion rot = {});
} // namespace Shapes

} // namespace content

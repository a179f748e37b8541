/*
 * Holds a renderer's material slots, cloning shared materials when a caller asks for ones of its
 * own, and enters or leaves the scene's RenderWorld as the component is enabled or disabled.
 */
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    slots_ = std::move(materials);
}

MaterialRef Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front();
}

void Renderer::SetSharedMaterial(MaterialRef material) {
    if (slots_.empty())
        slots_.push_back(std::move(material));
    else
        slots_.front() = std::move(material);
}

MaterialRef Renderer::OwnCopy(const MaterialRef& m) {
    // The owner id marks a copy as this renderer's, so a second request returns it instead of
    // cloning the clone. An empty slot stays null.
    if (!m || m->ownerId_ == instanceId()) return m;
    MaterialRef copy = m->Clone();
    copy->name = m->name + " (Instance)";
    copy->ownerId_ = instanceId();
    return copy;
}

const std::vector<MaterialRef>& Renderer::materials() {
    for (MaterialRef& m : slots_)
        m = OwnCopy(m);
    return slots_;
}

MaterialRef Renderer::material() {
    if (slots_.empty()) return nullptr;
    // The copy is written back into the slot, so sharedMaterial() returns it too from here on.
    slots_.front() = OwnCopy(slots_.front());
    return slots_.front();
}

bool Renderer::hasMeshTransform() const {
    return meshOffset != Vector3::zero() || meshScale != Vector3::one() || meshRotation != Quaternion{};
}

Matrix4x4 Renderer::meshMatrix() const {
    return Matrix4x4::TRS(meshOffset, meshRotation, meshScale);
}

void Renderer::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
}

void Renderer::OnDisable() {
    if (RenderWorld* w = scene().FindSystem<RenderWorld>()) w->Remove(*this);
}

} // namespace platform

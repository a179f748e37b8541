/*
 * Keeps a renderer's material slots, makes its private copies on demand, and enters it in the
 * scene's RenderWorld while enabled. Reads and writes go through a span over either the single
 * inline slot or the vector, so callers need not know which is in use.
 */
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

std::span<MaterialRef> Renderer::slots() {
    if (many_) return *many_;
    return {&first_, oneSlot_ ? 1u : 0u};
}

// The span views this renderer's own storage; don't hold it across SetSharedMaterials, which
// replaces that storage.
std::span<const MaterialRef> Renderer::sharedMaterials() const {
    if (many_) return *many_;
    return {&first_, oneSlot_ ? 1u : 0u};
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    // A single null reference still counts as one slot, unlike an empty list.
    oneSlot_ = materials.size() == 1;
    first_ = oneSlot_ ? std::move(materials.front()) : nullptr;
    if (materials.size() > 1)
        many_ = std::make_unique<std::vector<MaterialRef>>(std::move(materials));
    else
        many_.reset();
}

MaterialRef Renderer::sharedMaterial() const {
    std::span<const MaterialRef> s = sharedMaterials();
    return s.empty() ? nullptr : s.front();
}

void Renderer::SetSharedMaterial(MaterialRef material) {
    if (many_) {
        // The vector exists only with two or more slots, so front() is valid.
        many_->front() = std::move(material);
    } else {
        first_ = std::move(material);
        oneSlot_ = true;
    }
}

MaterialRef Renderer::OwnCopy(const MaterialRef& m) {
    // The owner id makes repeated calls return the same copy; another renderer's copy is cloned
    // again.
    if (!m || m->ownerId_ == instanceId()) return m;
    MaterialRef copy = m->Clone();
    copy->name = m->name + " (Instance)";
    copy->ownerId_ = instanceId();
    return copy;
}

std::span<const MaterialRef> Renderer::materials() {
    for (MaterialRef& m : slots())
        m = OwnCopy(m);
    return slots();
}

MaterialRef Renderer::material() {
    std::span<MaterialRef> s = slots();
    if (s.empty()) return nullptr;
    s.front() = OwnCopy(s.front());
    return s.front();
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

#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include <memory>
#include <span>
#include <vector>

namespace platform {

// Base of everything drawn with materials; visible while enabled on an active object. Mesh renderers draw
// one procedural primitive with the object's world matrix (times the optional mesh offset, rotation and
// scale); compound shapes are trees of objects.
//
// Materials come in slots. sharedMaterials() are the references as assigned: renderers that hold the same
// material all change when it changes (an army's shared "dead" look). materials() is for changes to this
// renderer alone: on first use it replaces each slot holding a material this renderer did not make with a
// copy of its own ("<name> (Instance)"); later calls return those same copies. Assigning (SetMaterial and
// the shared forms, which are the same) puts the references in the slots as given; a copy this renderer
// made and gets back stays its own and is not copied again.
class Renderer : public Component {
public:
    PrimitiveKind primitive = PrimitiveKind::Box;
    Vector3 meshOffset{0, 0, 0};
    Quaternion meshRotation{};
    Vector3 meshScale{1, 1, 1};
    bool castShadows = true;

    std::span<const MaterialRef> sharedMaterials() const;
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    // The first slot (none when there is no slot).
    MaterialRef sharedMaterial() const;
    // Puts the material in the first slot (making one when there is none).
    void SetSharedMaterial(MaterialRef material);

    std::span<const MaterialRef> materials();
    MaterialRef material();
    void SetMaterial(MaterialRef m) { SetSharedMaterial(std::move(m)); }

    // The primitive's matrix within the object (identity unless a mesh offset, rotation or scale is set).
    Matrix4x4 meshMatrix() const;
    bool hasMeshTransform() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;

private:
    friend class RenderWorld;
    MaterialRef OwnCopy(const MaterialRef& m);
    std::span<MaterialRef> slots();
    // Nearly every renderer has one slot, kept here; two or more live together in a vector of their own.
    MaterialRef first_;
    std::unique_ptr<std::vector<MaterialRef>> many_;
    int worldIndex_ = -1;
    bool oneSlot_ = false;
};

} // namespace platform

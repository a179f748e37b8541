/*
 * Makes shared materials, from given values or by copying.
 */
#include "platform/render/Material.h"

namespace platform {

MaterialRef Material::Create(std::string name, Color color, int renderQueue) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->renderQueue = renderQueue;
    return m;
}

MaterialRef Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The copy constructor brought the owner id along, so it is reset.
    m->ownerId_ = 0;
    return m;
}

} // namespace platform

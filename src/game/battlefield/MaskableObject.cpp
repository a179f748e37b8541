/*
 * Start picks the skinned or the plain mesh renderer by the authored flag and sets the queue on
 * its materials, skipping empty slots; without that renderer it does nothing.
 */
#include "game/battlefield/MaskableObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

void MaskableObject::Start() {
    platform::Renderer* r =
        skinned ? static_cast<platform::Renderer*>(GetComponent<platform::SkinnedMeshRenderer>())
                : static_cast<platform::Renderer*>(GetComponent<platform::MeshRenderer>());
    if (!r) return;
    for (const platform::MaterialRef& m : r->materials())
        if (m) m->renderQueue = kMaskedQueue;
}

/*
 * Records the mask in its object's RectLayout, adding the layout if needed.
 */
#include "platform/ui/RectMask.h"
#include "platform/ui/RectLayout.h"

namespace platform {

void RectMask::Awake() {
    RectLayout::GetOrAdd(sceneObject()).mask_ = Ref<RectMask>(this);
}

} // namespace platform

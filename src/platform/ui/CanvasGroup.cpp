/*
 * Links the group to its object's RectLayout, adding one if missing.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectLayout.h"

namespace platform {

void CanvasGroup::Awake() {
    RectLayout::GetOrAdd(sceneObject()).group_ = Ref<CanvasGroup>(this);
}

} // namespace platform

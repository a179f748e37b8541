/*
 * Copies the target's world x and y to this element in the late update, keeping its own z.
 */
#include "platform/ui/FollowElement.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"

namespace platform {

void FollowElement::LateUpdate() {
    if (!target) return;
    Vector3 p = target->transform().position();
    Vector3 own = transform().position();
    if (p.x != own.x || p.y != own.y) transform().SetPosition({p.x, p.y, own.z});
}

} // namespace platform

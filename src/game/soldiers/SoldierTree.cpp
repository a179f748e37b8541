/*
 * Follows child indices down from a transform, stopping with null at the first index out of range;
 * an empty path gives the start.
 */
#include "game/soldiers/SoldierTree.h"
#include "platform/scene/Transform.h"

namespace SoldierTree {

platform::Transform* Find(platform::Transform& t, std::span<const int> path) {
    platform::Transform* at = &t;
    for (int i : path) {
        if (i < 0 || i >= at->childCount()) return nullptr;
        at = &at->GetChild(i);
    }
    return at;
}

} // namespace SoldierTree

/*
 * Tolerant access to a strip's points: negative counts empty it, negative writes are ignored, and
 * reads outside it give a default vector.
 */
#include "platform/render/LineRenderer.h"
#include "platform/scene/Transform.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    auto i = static_cast<size_t>(index);
    // Writing index 5 into two points makes six.
    if (i >= positions.size()) positions.resize(i + 1);
    positions[i] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= positions.size()) return {};
    return positions[static_cast<size_t>(index)];
}

} // namespace platform

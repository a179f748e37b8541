#include "shared/helpers/DebugDrawExtensions.h"
#include "platform/core/DebugLines.h"

namespace Keldo::Helpers {

using platform::Vector3;

void DebugDrawExtensions::DrawCube(Vector3 pos, Vector3 scale, platform::Quaternion rot,
                                   platform::Color color) {
    // Corner i has bit 0, 1, 2 set for the +x, +y, +z side; an edge joins corners one bit apart.
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1 ? 0.5f : -0.5f) * scale.x, (i & 2 ? 0.5f : -0.5f) * scale.y,
                      (i & 4 ? 0.5f : -0.5f) * scale.z};
        corners[i] = pos + rot * local;
    }
    platform::DebugLines& lines = platform::DebugLines::Current();
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) lines.Add(corners[i], corners[i | bit], color);
}

} // namespace Keldo::Helpers

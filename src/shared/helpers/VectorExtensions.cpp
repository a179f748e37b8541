/*
 * Vector measures that work on values alone, except the random point, which advances the shared
 * generator and so affects the draws that follow.
 */
#include "shared/helpers/VectorExtensions.h"
#include "platform/core/Random.h"

namespace Keldo::Helpers {

using platform::Vector2;
using platform::Vector3;

bool VectorExtensions::IsInBoundArea(Vector3 localPos, Vector3 halfSize) {
    // A negative component in halfSize leaves no value that passes.
    for (int i = 0; i < 3; ++i)
        if (localPos[i] < -halfSize[i] || localPos[i] > halfSize[i]) return false;
    return true;
}

bool VectorExtensions::IsBigger(Vector3 self, Vector3 origin, Vector3 comparedTo) {
    // Squared lengths order the same way as lengths, so no square root is needed.
    return (self - origin).SqrMagnitude() > (comparedTo - origin).SqrMagnitude();
}

Vector2 VectorExtensions::Difference2D(Vector3 p1, Vector3 p2) {
    return {p1.x - p2.x, p1.z - p2.z};
}

// Height is ignored: (0, 0, 0) and (3, 9, 4) give 25, so compare the result with a squared range.
float VectorExtensions::Distance2D(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Vector3 VectorExtensions::GetRandomBetween(Vector3 a, Vector3 b) {
    platform::Random& random = platform::Random::Current();
    // Separate statements: the draws must come in x, y, z order.
    float tx = random.Value();
    float ty = random.Value();
    float tz = random.Value();
    return {a.x + (b.x - a.x) * tx, a.y + (b.y - a.y) * ty, a.z + (b.z - a.z) * tz};
}

} // namespace Keldo::Helpers

#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Ref.h"
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

// One point where two colliders touch; the normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0; // negative while they interpenetrate
};

// A collision as seen by one of the two colliders; the handles read as absent once their targets are gone.
struct Collision {
    Ref<Collider> collider;   // the other collider
    Ref<Rigidbody> rigidbody; // the other collider's body, if it has one
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity; // the other body's velocity minus this one's, before the step
};

} // namespace platform

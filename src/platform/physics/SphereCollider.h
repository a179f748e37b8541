#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere around center (object space); the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace platform

#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule around center along one object axis (0 x, 1 y, 2 z). The height counts the caps; a height
// below twice the radius makes a sphere. The scale along the axis scales the height, the larger of the two
// other axes the radius.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace platform

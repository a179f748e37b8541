#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A box of the given size around center (object space).
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    ColliderShape shape() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

} // namespace platform

#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody;
namespace detail {
class BulletWorld;
struct ColliderSlot;
} // namespace detail

enum class ColliderShapeKind { Box, Sphere, Capsule };

// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1}; // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
};

// The base of the box, sphere and capsule colliders. A collider takes part in physics while it is enabled
// and its object active; it follows its object's transform (scale included), uses its object's layer, and
// belongs to the rigid body on its object or on its nearest ancestor.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    int layer() const;
    // The rigid body this collider belongs to, if any.
    Rigidbody* attachedRigidbody() const;
    // The point of this collider nearest to p in world space (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this whenever their shape values change.
    void ShapeChanged();

private:
    friend class detail::BulletWorld;
    bool isTrigger_ = false;
    detail::BulletWorld* world_ = nullptr;
    detail::ColliderSlot* slot_ = nullptr;
};

} // namespace platform

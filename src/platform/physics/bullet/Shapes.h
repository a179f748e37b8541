#pragma once
// Bullet shapes for our placed shapes.
#include "platform/physics/ShapeGeometry.h"
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>

namespace platform::detail {

// The Bullet shape of a placed shape's dimensions (its pose is set on the object or compound child).
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w);
// Whether two placed shapes have the same kind and dimensions, so one Bullet shape serves both.
bool SameDimensions(const WorldShape& a, const WorldShape& b);
// The shape's volume, which weighs its share of a body's centre of mass.
float Volume(const WorldShape& w);

} // namespace platform::detail

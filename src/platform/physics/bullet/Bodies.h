#pragma once
// Rigid bodies in Bullet: building a body from its colliders and settings, and pushing it.
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Records.h"

namespace platform::detail {

// Drag as a velocity factor per step of 1 / (1 + drag * dt), in Bullet's per-second damping form.
btScalar Damping(float drag, float dt);

// Gives the body its colliders' placed shapes (whose geometry must be current): the shape itself for one
// collider, a compound for more; and applies its Rigidbody's settings. The body must be out of the world.
void BuildBody(BodySlot& b, Vector3 gravity, float lastStep);

// Where a body's only collider sits in the body object's frame; inverse is that frame's inverse.
btTransform PlaceInBody(const ColliderSlot& s, const BodySlot& b, const btTransform& inverse);

Vector3 CenterOfMass(const BodySlot& b);

// Forces on a built, dynamic body.
void ApplyForce(BodySlot& b, Vector3 force, ForceMode mode);
void ApplyTorque(BodySlot& b, Vector3 torque, ForceMode mode);
void ApplyForceAtPosition(BodySlot& b, Vector3 force, Vector3 position, ForceMode mode);

} // namespace platform::detail

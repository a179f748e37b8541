#pragma once

// Declarations of the physics module's types, for headers that only name them.
namespace platform {

class BoxCollider;
class CapsuleCollider;
class Collider;
class CollisionListener;
class LayerMask;
class Physics;
class PhysicsWorld;
class Rigidbody;
class SphereCollider;
class TriggerListener;
struct Collision;
struct ContactPoint;
struct RaycastHit;

} // namespace platform

#pragma once
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneSystem.h"
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Collider;

// The physics of one scene (Scene::GetSystem<PhysicsWorld>()): one simulation step per fixed step, then
// the trigger and collision callbacks of that step, in a stable order. Colliders and bodies join while
// enabled on active objects; one that leaves while touching something sends the exits at once.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnFixedStep(float fixedDelta) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      int layerMask = Physics::AllLayers);
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                           Quaternion orientation, int layerMask = Physics::AllLayers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Physics::AllLayers);
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              int layerMask = Physics::AllLayers);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::kInfinity,
                 int layerMask = Physics::AllLayers);

    // Wire outlines of every collider in the world: triggers yellow, static green, kinematic blue,
    // dynamic white (grey while asleep).
    void DebugDraw(const std::function<void(const Vector3& a, const Vector3& b, Color)>& line);

    // Colliders and bodies currently in the world.
    int colliderCount() const;
    int bodyCount() const;

    // Internal: used by Collider and Rigidbody.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool sendExits = true);
    void ColliderChanged(Collider& c);
    Rigidbody* AttachedBody(const Collider& c) const;
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    Vector3 BodyVelocity(const Rigidbody& rb) const;
    Vector3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, Vector3 v);
    void SetBodyAngularVelocity(Rigidbody& rb, Vector3 w);
    Vector3 BodyCenterOfMass(const Rigidbody& rb) const;
    bool BodySleeping(const Rigidbody& rb) const;
    void WakeBody(Rigidbody& rb);
    void AddBodyForce(Rigidbody& rb, Vector3 force, ForceMode mode);
    void AddBodyTorque(Rigidbody& rb, Vector3 torque, ForceMode mode);
    void AddBodyForceAtPosition(Rigidbody& rb, Vector3 force, Vector3 position, ForceMode mode);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform

#pragma once
// The private world behind PhysicsWorld: the only place that holds Bullet's world. Colliders and bodies
// register here; it mirrors their transforms into Bullet before each step, steps, and hands the touching
// pairs to the contact events. Queries run on views of their own, brought up to date before each query,
// so a query never changes what a later step computes.
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/ContactEvents.h"
#include "platform/physics/bullet/DebugOutline.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/Queries.h"
#include "platform/physics/bullet/Records.h"
#include "platform/physics/bullet/SlotList.h"
#include "platform/physics/bullet/TriggerPairs.h"
#include "platform/physics/bullet/TrimmingSolver.h"
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class Scene;
}

namespace platform::detail {

class BulletWorld : btOverlapFilterCallback {
public:
    explicit BulletWorld(Scene& scene);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld() override;

    // Membership, called by Collider and Rigidbody.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool sendExits = true);
    void ColliderChanged(Collider& c);
    Rigidbody* AttachedBody(const Collider& c) const;
    // The collider's record while it is in the world.
    static ColliderSlot* SlotOf(const Collider& c) { return c.slot_; }
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    // An object's layer changed: its colliders' query filters follow at once, their pairs at the next step.
    void LayerChanged(const SceneObject& object);

    // A body's state, for Rigidbody.
    Vector3 BodyVelocity(const Rigidbody& rb) const;
    Vector3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, Vector3 v);
    void SetBodyAngularVelocity(Rigidbody& rb, Vector3 w);
    Vector3 BodyCenterOfMass(const Rigidbody& rb) const;
    bool BodySleeping(const Rigidbody& rb) const;
    void AddBodyForce(Rigidbody& rb, Vector3 force, ForceMode mode);
    void AddBodyTorque(Rigidbody& rb, Vector3 torque, ForceMode mode);
    void AddBodyForceAtPosition(Rigidbody& rb, Vector3 force, Vector3 position, ForceMode mode);

    // One simulation step, then its callbacks.
    void Step(float dt);

    // Queries on what the scene holds now; the lists last until the next query.
    const std::vector<ColliderSlot*>& OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                 uint32_t mask, size_t limit = Queries::kNoLimit);
    const std::vector<ColliderSlot*>& OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                                    size_t limit = Queries::kNoLimit);
    ColliderSlot* Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance, Vector3& normal);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Whether a touching pair counts: not on one body, layers not ignored, and a body to hear it.
    bool PairAllowed(const ColliderSlot& a, const ColliderSlot& b) const;

    void DebugDraw(const LineSink& line);
    int colliderCount() const { return static_cast<int>(slots_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

private:
    static bool IsDynamic(const Entry& e) { return e.isBody && !e.body->kinematic; }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    bool AnyLayersIgnored() const;
    void AddToWorld(Entry& e);
    void Refilter();
    bool SceneLive() const;

    BodySlot* FindBody(const Collider& c) const;
    void TakeOutOfWorld(BodySlot& b);
    bool RefreshGeometry(ColliderSlot& s, bool force);
    void Attach(ColliderSlot& s);
    void Detach(ColliderSlot& s);
    void Rebuild(BodySlot& b);
    void EnsureBuilt(BodySlot& b) {
        if (b.dirty) Rebuild(b);
    }

    void Sync();
    void SyncSlot(ColliderSlot& s);
    void SyncBody(BodySlot& b);
    void MarkTouched(BodySlot& b);
    void Watch(const Transform* t, ColliderSlot* s, BodySlot* b);
    void Unwatch(const Transform* t, ColliderSlot* s, BodySlot* b);
    void PushPoses();
    void SyncView();
    bool RefreshView(ColliderSlot& s);

    Scene& scene_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    TrimmingSolver solver_;
    DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    Queries queries_;
    TriggerPairs triggerPairs_;
    ContactEvents contacts_;
    std::vector<Touch> touches_;

    SlotList<ColliderSlot> slots_; // registration order
    SlotList<BodySlot> bodies_;
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t ignore_[32] = {};
    float lastStep_ = 0.02f;
    struct Watched {
        std::vector<ColliderSlot*> slots;
        std::vector<BodySlot*> bodies;
    };
    std::unordered_map<const Transform*, Watched> watched_; // who follows which transform
    uint64_t syncedChanges_ = 0;                            // the scene's change count at the last sync
    uint64_t viewedChanges_ = 0;                            // the same for the queries' views
    bool queried_ = false;                                  // a query came since the last step
    std::vector<ColliderSlot*> changed_;
    std::vector<BodySlot*> dirtyBodies_;
    std::vector<BodySlot*> touched_;
};

} // namespace platform::detail

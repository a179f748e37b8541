#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"
#include <limits>
#include <span>
#include <vector>

namespace platform {

class Collider;
class Component;
class PhysicsWorld;
class Scene;

// What a ray cast hit: the nearest collider, the point on its surface, the surface normal there and the
// distance from the ray's origin. The collider reads as absent once it is destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point, normal;
    float distance = 0;
};

// The physics of one scene as game code sees it: queries and settings. A small handle, valid while its
// scene lives: Physics::Of(*this) in a component gives its own scene's physics.
//
// Queries see triggers, skip disabled colliders and inactive objects, see every move, shape and layer
// change made since the last step (also while paused), and return colliders in creation order. A scene
// without colliders answers empty; a query never creates anything, and never changes what a later step
// computes: a run steps to the same bits whether or not anything queried in between.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Physics Of(const Component& component);
    static Physics Of(Scene& scene);

    Scene& scene() const { return *scene_; }

    // Every collider touching the oriented box on the masked layers.
    std::vector<Ref<Collider>> OverlapBox(Vector3 center, Vector3 halfExtents,
                                          Quaternion orientation = Quaternion::identity(),
                                          LayerMask mask = LayerMask::Everything()) const;
    // Fills at most results.size() colliders (the first ones in creation order) and returns how many;
    // entries past that count are left as they were.
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Ref<Collider>> results,
                           Quaternion orientation = Quaternion::identity(),
                           LayerMask mask = LayerMask::Everything()) const;
    // The same as plain pointers, for code that reads the colliders at once: no handle is made, and the
    // pointers hold until a collider is destroyed.
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                           Quaternion orientation = Quaternion::identity(),
                           LayerMask mask = LayerMask::Everything()) const;

    std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius,
                                             LayerMask mask = LayerMask::Everything()) const;
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                              LayerMask mask = LayerMask::Everything()) const;
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              LayerMask mask = LayerMask::Everything()) const;

    // The nearest collider along the ray within maxDistance; a collider that contains the ray's origin is
    // not hit.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::Everything()) const;

    // Gravity (-9.81 along y unless changed).
    Vector3 gravity() const;
    void SetGravity(Vector3 g) const;
    // Whether colliders on layers a and b collide and trigger each other (queries are unaffected).
    void IgnoreLayerCollision(int a, int b, bool ignore = true) const;
    bool GetIgnoreLayerCollision(int a, int b) const;

private:
    explicit Physics(Scene& scene) : scene_(&scene) {}
    PhysicsWorld* world() const; // null while the scene has no physics
    PhysicsWorld& made() const;  // made on first use, for settings
    Scene* scene_;
};

} // namespace platform

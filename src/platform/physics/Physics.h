#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include <limits>
#include <span>
#include <vector>

namespace platform {

class Collider;
class Scene;

// What a ray cast hit: the nearest collider, the point on its surface, the surface normal there and the
// distance from the ray's origin.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point, normal;
    float distance = 0;
};

// Queries against a scene's physics world; the forms without a Scene use the active scene.
// Queries see triggers, skip disabled colliders and inactive objects, see transforms changed since the
// last step, and return colliders in the order they were created.
class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every collider touching the oriented box on the masked layers.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers);
    static std::vector<Collider*> OverlapBox(Scene& scene, Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers);
    // Fills at most results.size() colliders (the first ones in creation order); returns how many.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers);
    static int OverlapBoxNonAlloc(Scene& scene, Vector3 center, Vector3 halfExtents,
                                  std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers);

    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider*> OverlapSphere(Scene& scene, Vector3 center, float radius,
                                                int layerMask = AllLayers);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers);
    static int OverlapSphereNonAlloc(Scene& scene, Vector3 center, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers);

    // The nearest collider along the ray within maxDistance; a collider that contains the ray's origin is
    // not hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = AllLayers);
    static bool Raycast(Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = AllLayers);

    // Gravity of the active scene's world (-9.81 along y unless changed).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether colliders on layers a and b collide and trigger each other (queries are unaffected).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

} // namespace platform

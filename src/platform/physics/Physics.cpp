#include "platform/physics/Physics.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {
PhysicsWorld* ActiveWorld() {
    SceneManager& scenes = SceneManager::Current();
    if (!scenes.hasActiveScene()) return nullptr;
    return &scenes.activeScene().GetSystem<PhysicsWorld>();
}
} // namespace

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBox(center, halfExtents, orientation, layerMask) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::OverlapBox(Scene& scene, Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation, int layerMask) {
    return scene.GetSystem<PhysicsWorld>().OverlapBox(center, halfExtents, orientation, layerMask);
}
int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask) : 0;
}
int Physics::OverlapBoxNonAlloc(Scene& scene, Vector3 center, Vector3 halfExtents,
                                std::span<Collider*> results, Quaternion orientation, int layerMask) {
    return scene.GetSystem<PhysicsWorld>().OverlapBoxNonAlloc(center, halfExtents, results, orientation,
                                                              layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::OverlapSphere(Scene& scene, Vector3 center, float radius, int layerMask) {
    return scene.GetSystem<PhysicsWorld>().OverlapSphere(center, radius, layerMask);
}
int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapSphereNonAlloc(center, radius, results, layerMask) : 0;
}
int Physics::OverlapSphereNonAlloc(Scene& scene, Vector3 center, float radius, std::span<Collider*> results,
                                   int layerMask) {
    return scene.GetSystem<PhysicsWorld>().OverlapSphereNonAlloc(center, radius, results, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    if (!w) {
        hit = RaycastHit{};
        return false;
    }
    return w->Raycast(ray, hit, maxDistance, layerMask);
}
bool Physics::Raycast(Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return scene.GetSystem<PhysicsWorld>().Raycast(ray, hit, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}
void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = ActiveWorld())
        w->SetGravity(g);
    else
        Log::Warning("Physics::SetGravity: there is no active scene");
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = ActiveWorld())
        w->IgnoreLayerCollision(a, b, ignore);
    else
        Log::Warning("Physics::IgnoreLayerCollision: there is no active scene");
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->GetIgnoreLayerCollision(a, b);
}

} // namespace platform

/*
 * Answers a scene's physics queries and settings by handing them to the BulletWorld inside the
 * scene's PhysicsWorld. Queries go through world() and give an empty result when the scene has no
 * such system; setters go through made(), which creates it. Overlap queries get collider slots
 * back, and the helpers at the top turn these into handles or plain pointers for the caller.
 */
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace platform {

namespace {

std::vector<Ref<Collider>> ToRefs(const std::vector<detail::ColliderSlot*>& slots) {
    std::vector<Ref<Collider>> out;
    out.reserve(slots.size());
    for (detail::ColliderSlot* s : slots)
        out.emplace_back(*s->collider);
    return out;
}

// Copies as many slots as fit and returns that count: 5 slots into a span of 3 write 3 entries and
// return 3, while 2 slots leave the third entry untouched.
int ToRefs(const std::vector<detail::ColliderSlot*>& slots, std::span<Ref<Collider>> results) {
    size_t n = std::min(results.size(), slots.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = Ref<Collider>(*slots[i]->collider);
    return static_cast<int>(n);
}

int ToPointers(const std::vector<detail::ColliderSlot*>& slots, std::span<Collider*> results) {
    size_t n = std::min(results.size(), slots.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = slots[i]->collider;
    return static_cast<int>(n);
}

} // namespace

Physics Physics::Of(const Component& component) {
    return Physics(component.scene());
}

Physics Physics::Of(Scene& scene) {
    return Physics(scene);
}

PhysicsWorld* Physics::world() const {
    return scene_->FindSystem<PhysicsWorld>();
}

PhysicsWorld& Physics::made() const {
    return scene_->GetSystem<PhysicsWorld>();
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                               LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return {};
    return ToRefs(w->bullet().OverlapBox(center, halfExtents, orientation, mask.bits()));
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Ref<Collider>> results,
                                Quaternion orientation, LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return 0;
    // The span's size goes along with the query, and ToRefs bounds the copy by it again, so no
    // entry is written past the span whatever the length of the list.
    return ToRefs(w->bullet().OverlapBox(center, halfExtents, orientation, mask.bits(), results.size()),
                  results);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return 0;
    return ToPointers(w->bullet().OverlapBox(center, halfExtents, orientation, mask.bits(), results.size()),
                      results);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return {};
    return ToRefs(w->bullet().OverlapSphere(center, radius, mask.bits()));
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                                   LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return 0;
    return ToRefs(w->bullet().OverlapSphere(center, radius, mask.bits(), results.size()), results);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   LayerMask mask) const {
    PhysicsWorld* w = world();
    if (!w) return 0;
    return ToPointers(w->bullet().OverlapSphere(center, radius, mask.bits(), results.size()), results);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) const {
    // Cleared before the early returns, so a miss does not leave the collider of an earlier cast
    // in a reused hit.
    hit = RaycastHit{};
    PhysicsWorld* w = world();
    if (!w) return false;
    float distance = 0;
    Vector3 normal;
    detail::ColliderSlot* s = w->bullet().Raycast(ray, maxDistance, mask.bits(), distance, normal);
    if (!s) return false;
    hit.collider = Ref<Collider>(*s->collider);
    hit.distance = distance;
    // The direction is normalized because distance is a length, not a multiple of the direction:
    // from the origin along (0, 0, 2) with distance 3 the point is (0, 0, 3), not (0, 0, 6).
    hit.point = ray.origin + ray.direction.Normalized() * distance;
    hit.normal = normal;
    return true;
}

Vector3 Physics::gravity() const {
    PhysicsWorld* w = world();
    // Reading must not create the system, so a scene without one reports the default value here.
    return w ? w->bullet().gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) const {
    // A setting needs a world to be kept in, so this makes the system even in a scene that has no
    // collider or body yet.
    made().bullet().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) const {
    made().bullet().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    PhysicsWorld* w = world();
    // Without a world no pair can have been set to ignore, so the answer is false.
    return w && w->bullet().GetIgnoreLayerCollision(a, b);
}

} // namespace platform

#pragma once
// What the adapter keeps for each collider and body, and how Bullet's objects point back at it.
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/SceneObject.h"
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Rigidbody;
}

namespace platform::detail {

struct BodySlot;
struct ColliderSlot;

// One Bullet collision object: a rigid body holding its solid colliders as a compound, or a single
// collider (static, or a trigger, which never sits in a body's compound).
struct Entry {
    btCollisionObject* object = nullptr;
    BodySlot* body = nullptr;             // the body it belongs to, if any
    std::vector<ColliderSlot*> colliders; // for a body, in compound child order
    bool isBody = false;
    bool inWorld = false;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    const SceneObject* owner = nullptr;
    uint64_t order = 0; // creation order
    Transform* transform = nullptr;
    const Transform* parent = nullptr; // when it changes, the collider may belong to another body
    uint64_t seenVersion = 0;
    ColliderShape authored;
    bool trigger = false;
    bool moved = false;
    bool offsetChanged = true; // its placement relative to its own object (scaled centre) changed
    Vector3 scaledCenter;
    WorldShape world;
    std::unique_ptr<btCollisionShape> shape;
    Entry* entry = nullptr;
    std::unique_ptr<Entry> own; // when single
    std::unique_ptr<btCollisionObject> object;
    bool queued = false; // listed for the step's sync

    // What queries see, kept apart from the simulation's records above so that bringing it up to date
    // never changes what a step computes.
    WorldShape view;
    uint64_t viewVersion = ~uint64_t{0}; // the transform version it shows
    uint32_t layerBit = 0;
    int leaf = -1; // in the queries' tree
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    uint64_t order = 0; // creation order
    Transform* transform = nullptr;
    uint64_t seenVersion = 0;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Entry entry;
    std::vector<ColliderSlot*> triggers;
    btVector3 com{0, 0, 0}; // centre of mass in the body object's frame (unscaled)
    bool dirty = false;
    bool touched = false;
    bool kinematic = false;
    bool wasActive = false;
    Vector3 preStepVelocity;
};

// A collision object's user pointer names its only collider when it has exactly one (saving queries two
// look-ups), else its entry; the user index tells which.
constexpr int kPointsToSlot = 1;

inline Entry* EntryOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kPointsToSlot) return static_cast<ColliderSlot*>(o->getUserPointer())->entry;
    return static_cast<Entry*>(o->getUserPointer());
}

inline void PointAt(Entry& e, bool allowSlot) {
    if (allowSlot && e.colliders.size() == 1) {
        e.object->setUserPointer(e.colliders[0]);
        e.object->setUserIndex(kPointsToSlot);
    } else {
        e.object->setUserPointer(&e);
        e.object->setUserIndex(0);
    }
}

inline uint32_t LayerBit(const SceneObject& o) {
    int l = o.layer();
    return l >= 0 && l < 32 ? 1u << l : 0u;
}

// The layers of an entry's colliders, as bits.
inline uint32_t LayerBits(const Entry& e) {
    uint32_t bits = 0;
    for (const ColliderSlot* s : e.colliders) {
        int l = s->owner->layer();
        if (l >= 0 && l < 32) bits |= 1u << l;
    }
    return bits;
}

} // namespace platform::detail

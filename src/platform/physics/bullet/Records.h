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

struct btDbvtNode;

namespace platform {
class Behaviour;
class CollisionListener;
class Rigidbody;
class TriggerListener;
} // namespace platform

namespace platform::detail {

struct BodySlot;
struct ColliderSlot;

// One Bullet collision object: a rigid body holding its solid colliders as a compound, or a single static
// collider; or a trigger, which never sits in a body's compound and is not in Bullet at all.
struct Entry {
    btCollisionObject* object = nullptr;  // none for a trigger
    BodySlot* body = nullptr;             // the body it belongs to, if any
    std::vector<ColliderSlot*> colliders; // for a body, in compound child order
    bool isBody = false;
    bool inWorld = false;
};

// The behaviours that hear a collider's contacts (on its object, then on its body's object), kept until
// either object gains a component or the collider changes body.
struct Hearers {
    struct One {
        Ref<Behaviour> behaviour;
        TriggerListener* trigger = nullptr;
        CollisionListener* collision = nullptr;
    };
    std::shared_ptr<const std::vector<One>> list;
    const SceneObject* bodyObject = nullptr;
    uint64_t ownAdded = 0, bodyAdded = 0; // the objects' counts of components added
    bool collision = false;               // one of them hears collisions
};

struct ColliderSlot {
    size_t place = 0; // in the world's list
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
    std::unique_ptr<Entry> own;                // when single
    std::unique_ptr<btCollisionObject> object; // a static solid's; triggers have none
    bool queued = false;                       // listed for the step's sync
    btDbvtNode* pairLeaf = nullptr;            // a trigger's or static solid's, in TriggerPairs
    std::vector<uint32_t> pairs;               // where its touching pairs are in ContactEvents
    Hearers hearers;

    // What queries see, kept apart from the simulation's records above so that bringing it up to date
    // never changes what a step computes.
    WorldShape view;
    uint64_t viewVersion = ~uint64_t{0}; // the transform version it shows
    uint32_t layerBit = 0;
    int leaf = -1; // in the queries' tree
};

struct BodySlot {
    size_t place = 0; // in the world's list
    Rigidbody* rb = nullptr;
    uint64_t order = 0; // creation order
    Transform* transform = nullptr;
    uint64_t seenVersion = 0;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound; // only for more than one collider
    std::unique_ptr<btRigidBody> body;
    Entry entry;
    std::vector<ColliderSlot*> triggers;
    // Where the simulated shape (the one collider's, or the compound) sits in the body object's frame
    // (unscaled); its origin is the centre of mass.
    btTransform local = btTransform::getIdentity();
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

// The Bullet adapter: the only place that sees Bullet's types.
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace platform {

namespace detail {

struct BodySlot;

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
};

struct BodySlot {
    Rigidbody* rb = nullptr;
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

} // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;
using detail::Entry;
using detail::WorldShape;

namespace {

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion Q(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A collision object's user pointer names its only collider when it has exactly one (saving queries two
// look-ups), else its entry; the user index tells which.
constexpr int kPointsToSlot = 1;

Entry* EntryOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kPointsToSlot) return static_cast<ColliderSlot*>(o->getUserPointer())->entry;
    return static_cast<Entry*>(o->getUserPointer());
}

ColliderSlot* OnlySlotOf(const btCollisionObject* o) {
    return o->getUserIndex() == kPointsToSlot ? static_cast<ColliderSlot*>(o->getUserPointer()) : nullptr;
}

void PointAt(Entry& e, bool allowSlot) {
    if (allowSlot && e.colliders.size() == 1) {
        e.object->setUserPointer(e.colliders[0]);
        e.object->setUserIndex(kPointsToSlot);
    } else {
        e.object->setUserPointer(&e);
        e.object->setUserIndex(0);
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
    switch (w.kind) {
    case ColliderShapeKind::Box: {
        btVector3 h(std::max(w.halfExtents.x, 1e-4f), std::max(w.halfExtents.y, 1e-4f),
                    std::max(w.halfExtents.z, 1e-4f));
        auto box = std::make_unique<btBoxShape>(h);
        box->setMargin(std::min(btScalar(0.04), h.minAxis() > 0 ? h[h.minAxis()] * btScalar(0.5) : 0.01f));
        return box;
    }
    case ColliderShapeKind::Sphere:
        return std::make_unique<btSphereShape>(std::max(w.radius, 1e-4f));
    case ColliderShapeKind::Capsule: {
        float r = std::max(w.radius, 1e-4f);
        if (w.halfSegment <= 0) return std::make_unique<btSphereShape>(r);
        float h = 2 * w.halfSegment;
        if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)); };
    return a.kind == b.kind && a.axis == b.axis && near(a.radius, b.radius) &&
           near(a.halfSegment, b.halfSegment) && near(a.halfExtents.x, b.halfExtents.x) &&
           near(a.halfExtents.y, b.halfExtents.y) && near(a.halfExtents.z, b.halfExtents.z);
}

float Volume(const WorldShape& w) {
    constexpr float pi = 3.14159265f;
    switch (w.kind) {
    case ColliderShapeKind::Box:
        return 8 * w.halfExtents.x * w.halfExtents.y * w.halfExtents.z;
    case ColliderShapeKind::Sphere:
        return 4.0f / 3.0f * pi * w.radius * w.radius * w.radius;
    case ColliderShapeKind::Capsule:
        return pi * w.radius * w.radius * (2 * w.halfSegment + 4.0f / 3.0f * w.radius);
    }
    return 0;
}

btTransform PoseOf(const WorldShape& w) {
    return btTransform(Bt(w.rotation), Bt(w.center));
}

btTransform FrameOf(const Transform& t) {
    return btTransform(Bt(t.rotation()), Bt(t.position()));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    const float eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// Drag as a velocity factor per step of 1 / (1 + drag * dt), in Bullet's per-second damping form.
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1 - std::pow(1 / (1 + drag * dt), 1 / dt), 0.0f, 1.0f);
}

struct PairKey {
    uint64_t a = 0, b = 0; // creation orders, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct ActivePair {
    Ref<Collider> a, b;
};

struct Touch {
    PairKey key;
    ColliderSlot* a;
    ColliderSlot* b;
    std::vector<ContactPoint> contacts; // as seen by a
};

enum class EventType { Enter, Stay, Exit };

struct Event {
    EventType type;
    PairKey key;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts; // as seen by a
    Vector3 relativeVelocity;           // b's minus a's
};

} // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& s) : self(s) {
        world.setGravity(Bt(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(this);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() override {
        for (auto& s : slots) {
            if (s->entry && s->entry->inWorld && !s->entry->isBody)
                world.removeCollisionObject(s->object.get());
            s->collider->slot_ = nullptr;
            s->collider->world_ = nullptr;
        }
        for (auto& b : bodies) {
            if (b->entry.inWorld) world.removeRigidBody(b->body.get());
            b->rb->slot_ = nullptr;
            b->rb->world_ = nullptr;
        }
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderSlot>> slots; // registration order
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::map<PairKey, ActivePair> active;
    Vector3 gravity{0, -9.81f, 0};
    uint32_t ignore[32] = {};
    float lastStep = 0.02f;
    std::vector<Entry*> scratchEntries;
    std::vector<ColliderSlot*> scratchSlots;
    struct Watched {
        std::vector<ColliderSlot*> slots;
        std::vector<BodySlot*> bodies;
    };
    std::unordered_map<const Transform*, Watched> watched; // who follows which transform
    uint64_t syncedChanges = 0;                            // the scene's change count at the last sync
    bool stepping = false;
    std::vector<BodySlot*> dirtyBodies;
    std::vector<BodySlot*> touched;

    // --- pair rules ---

    static uint32_t LayerBits(const Entry& e) {
        uint32_t bits = 0;
        for (ColliderSlot* s : e.colliders) {
            int l = s->owner->layer();
            if (l >= 0 && l < 32) bits |= 1u << l;
        }
        return bits;
    }
    // Each proxy's filter mask holds the layers of its colliders: queries skip other layers without
    // look-ups. Layers carry no change notice, so the bits are refreshed whenever a collider moves and at
    // every step; the exact test reads the layer itself.
    static int ProxyLayers(const Entry& e) { return static_cast<int>(LayerBits(e)); }
    void RefreshProxyLayers(Entry& e) {
        if (e.inWorld && e.object->getBroadphaseHandle())
            e.object->getBroadphaseHandle()->m_collisionFilterMask = ProxyLayers(e);
    }
    void RefreshAllProxyLayers() {
        for (auto& s : slots)
            if (!s->entry->isBody) RefreshProxyLayers(*s->entry);
        for (auto& b : bodies)
            RefreshProxyLayers(b->entry);
    }

    bool LayersMeet(uint32_t a, uint32_t b) const {
        for (int l = 0; l < 32; ++l)
            if (((a >> l) & 1u) && (b & ~ignore[l])) return true;
        return false;
    }

    static bool IsTrigger(const Entry& e) {
        return !e.isBody && !e.colliders.empty() && e.colliders[0]->trigger;
    }
    static bool IsDynamic(const Entry& e) { return e.isBody && !e.body->kinematic; }

    // Kept in each proxy's filter group, so that the broadphase filter refuses most pairs without look-ups.
    enum : int { kProxyTrigger = 1, kProxyDynamic = 2, kProxyHasBody = 4 };
    static int ProxyKind(const Entry& e) {
        return (IsTrigger(e) ? kProxyTrigger : 0) | (IsDynamic(e) ? kProxyDynamic : 0) |
               (e.body ? kProxyHasBody : 0);
    }

    // Broadphase filter: only pairs that can give a callback or a contact.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        int kinds = p0->m_collisionFilterGroup | p1->m_collisionFilterGroup;
        if (kinds & kProxyTrigger) {
            if (!(kinds & kProxyHasBody)) return false;
        } else if (!(kinds & kProxyDynamic)) {
            return false;
        }
        const Entry& a = *EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Entry& b = *EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a.colliders.empty() || b.colliders.empty()) return false;
        if (a.body && a.body == b.body) return false;
        if (IsTrigger(a) || IsTrigger(b)) {
            if (!a.body && !b.body) return false;
        } else if (!IsDynamic(a) && !IsDynamic(b)) {
            return false;
        }
        return LayersMeet(LayerBits(a), LayerBits(b));
    }

    bool PairAllowed(const ColliderSlot& a, const ColliderSlot& b) const {
        BodySlot* ba = a.entry->body;
        BodySlot* bb = b.entry->body;
        if (ba && ba == bb) return false;
        int la = a.collider->sceneObject().layer(), lb = b.collider->sceneObject().layer();
        if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && ((ignore[la] >> lb) & 1u)) return false;
        if (a.trigger || b.trigger) return ba || bb;
        return IsDynamic(*a.entry) || IsDynamic(*b.entry);
    }

    // --- membership ---

    bool SceneLive() const {
        SceneManager& m = SceneManager::Current();
        return m.hasActiveScene() && &m.activeScene() == &self.scene();
    }

    BodySlot* FindBody(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->sceneObject().components())
                if (comp->IsAlive())
                    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                        rb && rb->slot_ && rb->world_ == &self)
                        return rb->slot_;
        return nullptr;
    }

    void TakeOutOfWorld(BodySlot& b) {
        if (b.entry.inWorld) world.removeRigidBody(b.body.get());
        b.entry.inWorld = false;
        PointAt(b.entry, false); // its colliders may go before it is rebuilt
        if (!b.dirty) dirtyBodies.push_back(&b);
        b.dirty = true;
    }

    // Recomputes the world shape from the transform; true when the Bullet shape had to be remade.
    bool RefreshGeometry(ColliderSlot& s, bool force) {
        WorldShape w = WorldShape::Make(s.authored, *s.transform);
        bool remake = force || !s.shape || !SameDimensions(w, s.world);
        s.world = w;
        Vector3 scaled = Vector3::Scale(s.authored.center, s.transform->lossyScale());
        s.offsetChanged = s.offsetChanged || force || !(scaled == s.scaledCenter);
        s.scaledCenter = scaled;
        if (!remake) return false;
        // Nothing in Bullet may hold the old shape when it goes.
        if (s.entry) {
            if (s.entry->isBody)
                TakeOutOfWorld(*s.entry->body);
            else if (s.entry->inWorld) {
                world.removeCollisionObject(s.object.get());
                s.entry->inWorld = false;
            }
        }
        s.shape = MakeShape(w);
        if (s.entry && !s.entry->isBody) {
            s.object->setCollisionShape(s.shape.get());
            s.object->setWorldTransform(PoseOf(w));
            world.addCollisionObject(s.object.get(), ProxyKind(*s.entry), ProxyLayers(*s.entry));
            s.entry->inWorld = true;
        }
        return true;
    }

    void Attach(ColliderSlot& s) {
        BodySlot* b = FindBody(*s.collider);
        if (b && !s.trigger) {
            auto& list = b->entry.colliders;
            auto at = std::lower_bound(list.begin(), list.end(), s.order,
                                       [](ColliderSlot* x, uint64_t o) { return x->order < o; });
            list.insert(at, &s);
            s.entry = &b->entry;
            TakeOutOfWorld(*b);
            return;
        }
        s.own = std::make_unique<Entry>();
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(PoseOf(s.world));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        s.own->object = s.object.get();
        s.own->body = b;
        s.own->colliders = {&s};
        s.entry = s.own.get();
        PointAt(*s.own, true);
        world.addCollisionObject(s.object.get(), ProxyKind(*s.entry), ProxyLayers(*s.entry));
        s.own->inWorld = true;
        if (b) b->triggers.push_back(&s);
    }

    void Detach(ColliderSlot& s) {
        Entry* e = s.entry;
        if (!e) return;
        if (e->isBody) {
            std::erase(e->colliders, &s);
            TakeOutOfWorld(*e->body);
        } else {
            if (e->inWorld) world.removeCollisionObject(s.object.get());
            if (e->body) std::erase(e->body->triggers, &s);
            s.object.reset();
            s.own.reset();
        }
        s.entry = nullptr;
    }

    // --- bodies ---

    void Rebuild(BodySlot& b) {
        TakeOutOfWorld(b);
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        for (ColliderSlot* s : b.entry.colliders)
            if (s->transform->version() != s->seenVersion) {
                s->seenVersion = s->transform->version();
                RefreshGeometry(*s, false);
            }
        btTransform frame = FrameOf(*b.transform);
        btTransform inv = frame.inverse();
        btVector3 com(0, 0, 0);
        float total = 0;
        for (ColliderSlot* s : b.entry.colliders) {
            float vol = std::max(Volume(s->world), 1e-9f);
            com += (inv * Bt(s->world.center)) * vol;
            total += vol;
        }
        b.com = total > 0 ? com / total : btVector3(0, 0, 0);
        btTransform shift(btQuaternion::getIdentity(), -b.com);
        if (!b.entry.colliders.empty()) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.entry.colliders.size()));
            for (ColliderSlot* s : b.entry.colliders) {
                b.compound->addChildShape(shift * inv * PoseOf(s->world), s->shape.get());
                s->offsetChanged = false;
            }
            body.setCollisionShape(b.compound.get());
        } else {
            b.compound.reset();
            body.setCollisionShape(&b.empty);
        }
        bool wasKinematic = b.kinematic;
        b.kinematic = rb.isKinematic();
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            float mass = rb.mass();
            if (b.compound)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball of radius 0.5
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                                btCollisionObject::CF_KINEMATIC_OBJECT));
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        if (wasKinematic != b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.updateInertiaTensor();
        RigidbodyConstraints c = rb.constraints();
        body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                       HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                       HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity() && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
        body.setDamping(Damping(rb.drag(), lastStep), Damping(rb.angularDrag(), lastStep));
        btTransform pose = frame * btTransform(btQuaternion::getIdentity(), b.com);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setInterpolationLinearVelocity(body.getLinearVelocity());
        body.setInterpolationAngularVelocity(body.getAngularVelocity());
        b.seenVersion = b.transform->version();
        PointAt(b.entry, true);
        world.addRigidBody(&body, ProxyKind(b.entry), ProxyLayers(b.entry));
        b.entry.inWorld = true;
        b.dirty = false;
    }

    void EnsureBuilt(BodySlot& b) {
        if (b.dirty) Rebuild(b);
    }

    // --- synchronisation ---

    // Pulls changed transforms into Bullet and rebuilds what changed shape. The scene's journal of
    // transform changes names what moved since the last sync; when it has lost count, everything is checked.
    void Sync() {
        Scene& sc = self.scene();
        uint64_t now = sc.transformChangeCount();
        if (now != syncedChanges) {
            if (now - syncedChanges <= Scene::kRecentTransformChanges) {
                for (uint64_t i = syncedChanges; i < now; ++i) {
                    auto it = watched.find(sc.RecentTransformChange(i));
                    if (it == watched.end()) continue;
                    for (ColliderSlot* s : it->second.slots)
                        SyncSlot(*s);
                    for (BodySlot* b : it->second.bodies)
                        MarkTouched(*b);
                }
            } else {
                for (auto& s : slots)
                    SyncSlot(*s);
                for (auto& b : bodies)
                    MarkTouched(*b);
            }
            syncedChanges = now;
        }
        if (!dirtyBodies.empty()) {
            std::vector<BodySlot*> dirty;
            dirty.swap(dirtyBodies);
            for (BodySlot* b : dirty)
                if (b->dirty) {
                    Rebuild(*b);
                    for (ColliderSlot* s : b->entry.colliders)
                        s->moved = false;
                }
        }
        for (BodySlot* b : touched) {
            b->touched = false;
            if (!b->dirty) SyncBody(*b);
        }
        touched.clear();
    }

    void MarkTouched(BodySlot& b) {
        if (b.touched) return;
        b.touched = true;
        touched.push_back(&b);
    }

    void SyncSlot(ColliderSlot& s) {
        uint64_t v = s.transform->version();
        if (v == s.seenVersion) return;
        s.seenVersion = v;
        if (s.transform->parent() != s.parent) {
            s.parent = s.transform->parent();
            if (FindBody(*s.collider) != s.entry->body) {
                Detach(s);
                RefreshGeometry(s, false);
                Attach(s);
                return;
            }
        }
        bool remade = RefreshGeometry(s, false);
        if (s.entry->isBody) {
            s.moved = true;
            MarkTouched(*s.entry->body);
        } else if (!remade) {
            s.object->setWorldTransform(PoseOf(s.world));
            RefreshProxyLayers(*s.entry);
            if (!stepping || !s.object->isActive()) world.updateSingleAabb(s.object.get());
        }
    }

    void SyncBody(BodySlot& b) {
        bool changed = false;
        uint64_t v = b.transform->version();
        btTransform frame;
        bool haveFrame = false;
        if (v != b.seenVersion) {
            b.seenVersion = v;
            frame = FrameOf(*b.transform);
            haveFrame = true;
            btTransform pose = frame * btTransform(btQuaternion::getIdentity(), b.com);
            b.body->setWorldTransform(pose);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            changed = true;
        }
        bool childMoved = false;
        for (size_t i = 0; i < b.entry.colliders.size(); ++i) {
            ColliderSlot& s = *b.entry.colliders[i];
            if (!s.moved) continue;
            s.moved = false;
            // On the body's own object a collider keeps its place unless its scaled centre changed.
            bool offsetChanged = s.offsetChanged;
            s.offsetChanged = false;
            if (s.transform == b.transform && !offsetChanged) continue;
            if (!haveFrame) {
                frame = FrameOf(*b.transform);
                haveFrame = true;
            }
            btTransform local =
                btTransform(btQuaternion::getIdentity(), -b.com) * frame.inverse() * PoseOf(s.world);
            if (!SamePose(local, b.compound->getChildTransform(static_cast<int>(i)))) {
                b.compound->updateChildTransform(static_cast<int>(i), local, false);
                childMoved = true;
            }
        }
        if (childMoved) b.compound->recalculateLocalAabb();
        if (changed || childMoved) {
            RefreshProxyLayers(b.entry);
            if (!stepping || !b.body->isActive()) world.updateSingleAabb(b.body.get());
        }
    }

    void Watch(const Transform* t, ColliderSlot* s, BodySlot* b) {
        Watched& w = watched[t];
        if (s) w.slots.push_back(s);
        if (b) w.bodies.push_back(b);
    }
    void Unwatch(const Transform* t, ColliderSlot* s, BodySlot* b) {
        auto it = watched.find(t);
        if (it == watched.end()) return;
        std::erase(it->second.slots, s);
        std::erase(it->second.bodies, b);
        if (it->second.slots.empty() && it->second.bodies.empty()) watched.erase(it);
    }

    // Moves the transforms of the dynamic bodies that moved in the step.
    void PushPoses() {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (b.kinematic || !b.entry.inWorld) continue;
            if (!b.wasActive && !b.body->isActive()) continue;
            btTransform t = b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
            b.transform->SetPositionAndRotation(V(t.getOrigin()), Q(t.getRotation()));
            b.seenVersion = b.transform->version();
        }
    }

    void Step(float dt) {
        // The step itself refreshes the bounds of everything active, so the sync need not.
        stepping = true;
        Sync();
        stepping = false;
        RefreshAllProxyLayers();
        if (dt != lastStep) {
            lastStep = dt;
            for (auto& b : bodies)
                b->body->setDamping(Damping(b->rb->drag(), dt), Damping(b->rb->angularDrag(), dt));
        }
        for (auto& b : bodies) {
            b->preStepVelocity = V(b->body->getLinearVelocity());
            b->wasActive = b->body->isActive();
        }
        world.stepSimulation(dt, 0, dt);
        PushPoses();
        std::vector<Event> events = CollectEvents();
        for (const Event& e : events)
            Deliver(e);
    }

    // --- callbacks ---

    ColliderSlot* SlotOf(const Entry& e, int index) const {
        if (e.colliders.empty()) return nullptr;
        if (!e.isBody || e.colliders.size() == 1) return e.colliders[0];
        if (index >= 0 && index < static_cast<int>(e.colliders.size())) return e.colliders[index];
        return nullptr;
    }

    Vector3 PreStepVelocity(const ColliderSlot& s) const {
        return s.entry->body && !s.entry->body->kinematic ? s.entry->body->preStepVelocity : Vector3{};
    }

    std::vector<Event> CollectEvents() {
        std::vector<Touch> touches;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int np = m->getNumContacts();
            if (np == 0) continue;
            const Entry* e0 = EntryOf(m->getBody0());
            const Entry* e1 = EntryOf(m->getBody1());
            for (int j = 0; j < np; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderSlot* s0 = SlotOf(*e0, pt.m_index0);
                ColliderSlot* s1 = SlotOf(*e1, pt.m_index1);
                if (!s0 || !s1) continue;
                bool trigger = s0->trigger || s1->trigger;
                if (trigger && pt.getDistance() > 0) continue;
                if (!PairAllowed(*s0, *s1)) continue;
                // The normal on body 1 points from 1 towards 0.
                ContactPoint cp{V((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                V(pt.m_normalWorldOnB), pt.getDistance()};
                if (s0->order > s1->order) {
                    std::swap(s0, s1);
                    cp.normal = -cp.normal;
                }
                touches.push_back({PairKey{s0->order, s1->order, trigger}, s0, s1, {cp}});
            }
        }
        std::stable_sort(touches.begin(), touches.end(),
                         [](const Touch& x, const Touch& y) { return x.key < y.key; });

        std::map<PairKey, ActivePair> next;
        std::vector<Event> events;
        auto old = active.begin();
        auto flushOldBefore = [&](const PairKey* key) {
            while (old != active.end() && (!key || old->first < *key)) {
                events.push_back({EventType::Exit, old->first, old->second.a, old->second.b, {}, {}});
                ++old;
            }
        };
        for (size_t i = 0; i < touches.size();) {
            size_t j = i + 1;
            while (j < touches.size() && touches[j].key == touches[i].key)
                ++j;
            Touch& t = touches[i];
            for (size_t k = i + 1; k < j; ++k)
                t.contacts.push_back(touches[k].contacts[0]);
            flushOldBefore(&t.key);
            bool stays = old != active.end() && old->first == t.key;
            if (stays) ++old;
            ActivePair pair{Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider)};
            next.emplace(t.key, pair);
            events.push_back({stays ? EventType::Stay : EventType::Enter, t.key, pair.a, pair.b,
                              std::move(t.contacts), PreStepVelocity(*t.b) - PreStepVelocity(*t.a)});
            i = j;
        }
        flushOldBefore(nullptr);
        active = std::move(next);
        return events;
    }

    // Calls the listeners on the collider's object and on its body's object.
    void SendTo(Collider& receiver, Collider& other, EventType type, bool trigger,
                const std::vector<ContactPoint>* contacts, Vector3 relativeVelocity, bool flipNormals) {
        std::vector<Ref<Behaviour>> listeners;
        auto gather = [&](const SceneObject& obj) {
            for (auto& comp : obj.components()) {
                if (!comp->IsAlive()) continue;
                auto* b = dynamic_cast<Behaviour*>(comp.get());
                if (!b) continue;
                bool hears = trigger ? dynamic_cast<TriggerListener*>(b) != nullptr
                                     : dynamic_cast<CollisionListener*>(b) != nullptr;
                if (hears) listeners.emplace_back(b);
            }
        };
        gather(receiver.sceneObject());
        if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->sceneObject() != &receiver.sceneObject())
            gather(rb->sceneObject());
        if (listeners.empty()) return;
        Ref<Collider> otherRef(other);
        Collision collision;
        if (!trigger) {
            collision.collider = &other;
            collision.rigidbody = other.attachedRigidbody();
            if (contacts) {
                collision.contacts = *contacts;
                if (flipNormals)
                    for (ContactPoint& cp : collision.contacts)
                        cp.normal = -cp.normal;
            }
            collision.relativeVelocity = relativeVelocity;
        }
        for (auto& ref : listeners) {
            Behaviour* b = ref.Get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (!otherRef) return;
            if (trigger) {
                auto* l = dynamic_cast<TriggerListener*>(b);
                if (type == EventType::Enter) l->OnTriggerEnter(other);
                if (type == EventType::Stay) l->OnTriggerStay(other);
                if (type == EventType::Exit) l->OnTriggerExit(other);
            } else {
                auto* l = dynamic_cast<CollisionListener*>(b);
                if (type == EventType::Enter) l->OnCollisionEnter(collision);
                if (type == EventType::Stay) l->OnCollisionStay(collision);
                if (type == EventType::Exit) l->OnCollisionExit(collision);
            }
        }
    }

    void Deliver(const Event& e) {
        auto live = [&] { return e.a && e.b && (e.type == EventType::Exit || active.count(e.key) != 0); };
        if (!live()) return;
        SendTo(*e.a, *e.b, e.type, e.key.trigger, &e.contacts, e.relativeVelocity, false);
        if (!live()) return;
        SendTo(*e.b, *e.a, e.type, e.key.trigger, &e.contacts, -e.relativeVelocity, true);
    }

    // --- queries ---

    template <class Test>
    void Gather(btVector3 mn, btVector3 mx, int layerMask, const Test& test) {
        Sync();
        struct Collect : btBroadphaseAabbCallback {
            Collect(btVector3 lo, btVector3 hi, int m, const Test& t, std::vector<ColliderSlot*>& o)
                : mn(lo), mx(hi), mask(m), test(t), out(o) {}
            btVector3 mn, mx;
            int mask;
            const Test& test;
            std::vector<ColliderSlot*>& out;
            bool process(const btBroadphaseProxy* p) override {
                // Layers and bounds kept in the proxy turn most candidates away before any look-up.
                if (!(p->m_collisionFilterMask & mask)) return true;
                if (p->m_aabbMax.x() < mn.x() || p->m_aabbMin.x() > mx.x() || p->m_aabbMax.y() < mn.y() ||
                    p->m_aabbMin.y() > mx.y() || p->m_aabbMax.z() < mn.z() || p->m_aabbMin.z() > mx.z())
                    return true;
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                if (ColliderSlot* only = OnlySlotOf(o)) {
                    Consider(*only);
                    return true;
                }
                for (ColliderSlot* s : EntryOf(o)->colliders)
                    Consider(*s);
                return true;
            }
            void Consider(ColliderSlot& s) {
                const WorldShape& w = s.world;
                if (w.aabbMax.x < mn.x() || w.aabbMin.x > mx.x() || w.aabbMax.y < mn.y() ||
                    w.aabbMin.y > mx.y() || w.aabbMax.z < mn.z() || w.aabbMin.z > mx.z())
                    return;
                if (test(w) && InMask(mask, s.owner->layer())) out.push_back(&s);
            }
        };
        scratchSlots.clear();
        Collect collect(mn, mx, layerMask, test, scratchSlots);
        btVector3 slack(0.001f, 0.001f, 0.001f);
        broadphase.aabbTest(mn - slack, mx + slack, collect);
        std::sort(scratchSlots.begin(), scratchSlots.end(),
                  [](ColliderSlot* x, ColliderSlot* y) { return x->order < y->order; });
    }

    void GatherBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask) {
        WorldShape box = WorldShape::Box(center, orientation.Normalized(), halfExtents);
        Gather(Bt(box.aabbMin), Bt(box.aabbMax), layerMask,
               [&](const WorldShape& w) { return w.OverlapsBox(box); });
    }

    void GatherSphere(Vector3 center, float radius, int layerMask) {
        radius = std::max(radius, 0.0f);
        btVector3 r(radius, radius, radius);
        Gather(Bt(center) - r, Bt(center) + r, layerMask,
               [&](const WorldShape& w) { return w.OverlapsSphere(center, radius); });
    }

    std::vector<Collider*> Results() const {
        std::vector<Collider*> out;
        out.reserve(scratchSlots.size());
        for (ColliderSlot* s : scratchSlots)
            out.push_back(s->collider);
        return out;
    }

    int Results(std::span<Collider*> results) const {
        size_t n = std::min(results.size(), scratchSlots.size());
        for (size_t i = 0; i < n; ++i)
            results[i] = scratchSlots[i]->collider;
        return static_cast<int>(n);
    }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
        hit = RaycastHit{};
        Vector3 d = ray.direction.Normalized();
        if (d == Vector3::zero() || !(maxDistance >= 0)) return false;
        Sync();
        // The broadphase bounds are tight and its test strict: reach a little further, the exact test
        // decides.
        float reach = std::min(maxDistance, 1e6f);
        reach += 0.01f + reach * 1e-5f;
        btVector3 from = Bt(ray.origin), to = Bt(ray.origin + d * reach);
        struct Collect : btBroadphaseRayCallback {
            std::vector<Entry*>* out = nullptr;
            bool process(const btBroadphaseProxy* p) override {
                out->push_back(EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)));
                return true;
            }
        } collect;
        btVector3 dir = Bt(d);
        for (int i = 0; i < 3; ++i) {
            collect.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0;
        }
        collect.m_lambda_max = dir.dot(to - from);
        scratchEntries.clear();
        collect.out = &scratchEntries;
        broadphase.rayTest(from, to, collect);
        ColliderSlot* best = nullptr;
        float bestT = 0;
        Vector3 bestNormal;
        for (Entry* e : scratchEntries)
            for (ColliderSlot* s : e->colliders) {
                if (!InMask(layerMask, s->owner->layer())) continue;
                float t;
                Vector3 normal;
                if (!s->world.Raycast(ray.origin, d, maxDistance, t, normal)) continue;
                if (!best || t < bestT || (t == bestT && s->order < best->order)) {
                    best = s;
                    bestT = t;
                    bestNormal = normal;
                }
            }
        if (!best) return false;
        hit.collider = best->collider;
        hit.distance = bestT;
        hit.point = ray.origin + d * bestT;
        hit.normal = bestNormal;
        return true;
    }

    // Re-adds every object so the broadphase filters its pairs again.
    void Refilter() {
        for (auto& s : slots)
            if (s->entry && !s->entry->isBody && s->entry->inWorld) {
                world.removeCollisionObject(s->object.get());
                world.addCollisionObject(s->object.get(), ProxyKind(*s->entry), ProxyLayers(*s->entry));
            }
        for (auto& b : bodies)
            TakeOutOfWorld(*b);
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), impl_(std::make_unique<Impl>(*this)) {
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    if (fixedDelta > 0) impl_->Step(fixedDelta);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(Bt(g));
    for (auto& b : impl_->bodies)
        if (!b->kinematic && b->rb->useGravity()) {
            b->body->setGravity(Bt(g));
            b->body->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must lie in 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    uint32_t& ma = impl_->ignore[a];
    uint32_t& mb = impl_->ignore[b];
    bool was = (ma >> b) & 1u;
    if (was == ignore) return;
    if (ignore) {
        ma |= 1u << b;
        mb |= 1u << a;
    } else {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
    impl_->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignore[a] >> b) & 1u;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask) {
    impl_->GatherBox(center, halfExtents, orientation, layerMask);
    return impl_->Results();
}

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                     Quaternion orientation, int layerMask) {
    impl_->GatherBox(center, halfExtents, orientation, layerMask);
    return impl_->Results(results);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
    impl_->GatherSphere(center, radius, layerMask);
    return impl_->Results();
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                        int layerMask) {
    impl_->GatherSphere(center, radius, layerMask);
    return impl_->Results(results);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return impl_->Raycast(ray, hit, maxDistance, layerMask);
}

void PhysicsWorld::DebugDraw(const std::function<void(const Vector3& a, const Vector3& b, Color)>& line) {
    impl_->Sync();
    constexpr int kSegments = 24;
    auto circle = [&](Vector3 c, Vector3 u, Vector3 v, float r, Color col, float from = 0,
                      float span = 2 * Mathf::PI) {
        for (int i = 0; i < kSegments; ++i) {
            float a0 = from + span * static_cast<float>(i) / kSegments;
            float a1 = from + span * static_cast<float>(i + 1) / kSegments;
            line(c + (u * std::cos(a0) + v * std::sin(a0)) * r, c + (u * std::cos(a1) + v * std::sin(a1)) * r,
                 col);
        }
    };
    for (auto& sp : impl_->slots) {
        const ColliderSlot& s = *sp;
        const WorldShape& w = s.world;
        Color col = Color::green();
        if (s.trigger)
            col = Color::yellow();
        else if (BodySlot* b = s.entry->body)
            col = b->kinematic ? Color(0.3f, 0.55f, 1.0f)
                               : (b->body->isActive() ? Color::white() : Color::gray());
        if (w.kind == ColliderShapeKind::Box) {
            Vector3 ex = w.axes[0] * w.halfExtents.x, ey = w.axes[1] * w.halfExtents.y,
                    ez = w.axes[2] * w.halfExtents.z;
            auto corner = [&](int i) {
                return w.center + ex * ((i & 1) ? 1.f : -1.f) + ey * ((i & 2) ? 1.f : -1.f) +
                       ez * ((i & 4) ? 1.f : -1.f);
            };
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) line(corner(i), corner(i | bit), col);
        } else if (w.kind == ColliderShapeKind::Sphere) {
            circle(w.center, w.axes[0], w.axes[1], w.radius, col);
            circle(w.center, w.axes[1], w.axes[2], w.radius, col);
            circle(w.center, w.axes[2], w.axes[0], w.radius, col);
        } else {
            Vector3 ax = w.axes[w.axis], u = w.axes[(w.axis + 1) % 3], v = w.axes[(w.axis + 2) % 3];
            circle(w.segmentA, u, v, w.radius, col);
            circle(w.segmentB, u, v, w.radius, col);
            for (Vector3 side : {u, -u, v, -v})
                line(w.segmentA + side * w.radius, w.segmentB + side * w.radius, col);
            circle(w.segmentB, u, ax, w.radius, col, 0, Mathf::PI);
            circle(w.segmentB, v, ax, w.radius, col, 0, Mathf::PI);
            circle(w.segmentA, u, ax, w.radius, col, Mathf::PI, Mathf::PI);
            circle(w.segmentA, v, ax, w.radius, col, Mathf::PI, Mathf::PI);
        }
    }
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->slots.size());
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_) return;
    auto s = std::make_unique<ColliderSlot>();
    s->collider = &c;
    s->owner = &c.sceneObject();
    s->order = c.instanceId();
    s->transform = &c.transform();
    s->parent = s->transform->parent();
    s->seenVersion = s->transform->version();
    s->authored = c.shape();
    s->trigger = c.isTrigger();
    c.slot_ = s.get();
    c.world_ = this;
    impl_->RefreshGeometry(*s, true);
    impl_->Attach(*s);
    impl_->Watch(s->transform, s.get(), nullptr);
    impl_->slots.push_back(std::move(s));
}

void PhysicsWorld::RemoveCollider(Collider& c, bool sendExits) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    std::vector<Event> exits;
    for (auto it = impl_->active.begin(); it != impl_->active.end();) {
        if (it->first.a == s->order || it->first.b == s->order) {
            exits.push_back({EventType::Exit, it->first, it->second.a, it->second.b, {}, {}});
            it = impl_->active.erase(it);
        } else {
            ++it;
        }
    }
    impl_->Detach(*s);
    impl_->Unwatch(s->transform, s, nullptr);
    c.slot_ = nullptr;
    c.world_ = nullptr;
    std::erase_if(impl_->slots, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    if (sendExits && impl_->SceneLive())
        for (const Event& e : exits)
            impl_->Deliver(e);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    impl_->Detach(*s);
    s->authored = c.shape();
    s->trigger = c.isTrigger();
    s->seenVersion = s->transform->version();
    impl_->RefreshGeometry(*s, true);
    impl_->Attach(*s);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) const {
    const ColliderSlot* s = c.slot_;
    return s && s->entry && s->entry->body ? s->entry->body->rb : nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto b = std::make_unique<BodySlot>();
    BodySlot& slot = *b;
    slot.rb = &rb;
    slot.transform = &rb.transform();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &slot.empty);
    slot.body = std::make_unique<btRigidBody>(info);
    slot.entry.isBody = true;
    slot.entry.body = &slot;
    slot.entry.object = slot.body.get();
    PointAt(slot.entry, false);
    slot.kinematic = rb.isKinematic();
    slot.body->setLinearVelocity(Bt(rb.velocity_));
    slot.body->setAngularVelocity(Bt(rb.angularVelocity_));
    rb.slot_ = &slot;
    rb.world_ = this;
    impl_->Watch(slot.transform, nullptr, &slot);
    impl_->bodies.push_back(std::move(b));
    // Colliders below that now belong to this body move into it.
    for (Collider* c : rb.sceneObject().GetComponentsInChildren<Collider>()) {
        ColliderSlot* s = c->slot_;
        if (!s || c->world_ != this || s->entry->body == &slot) continue;
        if (impl_->FindBody(*c) != &slot) continue;
        impl_->Detach(*s);
        impl_->Attach(*s);
    }
    impl_->TakeOutOfWorld(slot);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    rb.velocity_ = V(b->body->getLinearVelocity());
    rb.angularVelocity_ = V(b->body->getAngularVelocity());
    impl_->TakeOutOfWorld(*b);
    rb.slot_ = nullptr;
    rb.world_ = nullptr;
    // Its colliders go to the next body up, or stand alone.
    std::vector<ColliderSlot*> moving = b->entry.colliders;
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderSlot* s : moving) {
        impl_->Detach(*s);
        impl_->Attach(*s);
    }
    impl_->Unwatch(b->transform, nullptr, b);
    std::erase(impl_->dirtyBodies, b);
    std::erase(impl_->touched, b);
    std::erase_if(impl_->bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.slot_) impl_->TakeOutOfWorld(*rb.slot_);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return V(rb.slot_->body->getLinearVelocity());
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return V(rb.slot_->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vector3 v) {
    BodySlot& b = *rb.slot_;
    impl_->EnsureBuilt(b);
    b.body->setLinearVelocity(Bt(v));
    if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, Vector3 w) {
    BodySlot& b = *rb.slot_;
    impl_->EnsureBuilt(b);
    b.body->setAngularVelocity(Bt(w));
    if (!b.kinematic) b.body->activate(true);
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& rb) const {
    const BodySlot& b = *rb.slot_;
    const Transform& t = *b.transform;
    return t.position() + t.rotation() * V(b.com);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const BodySlot& b = *rb.slot_;
    return !b.kinematic && !b.dirty && !b.body->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    BodySlot& b = *rb.slot_;
    if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, Vector3 force, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    impl_->EnsureBuilt(b);
    if (b.kinematic) return;
    btVector3 f = Bt(force);
    switch (mode) {
    case ForceMode::Force:
        b.body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        b.body->applyCentralForce(f * rb.mass());
        break;
    case ForceMode::Impulse:
        b.body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.body->applyCentralImpulse(f * rb.mass());
        break;
    }
    b.body->activate(true);
}

void PhysicsWorld::AddBodyTorque(Rigidbody& rb, Vector3 torque, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    impl_->EnsureBuilt(b);
    if (b.kinematic) return;
    btVector3 t = Bt(torque);
    switch (mode) {
    case ForceMode::Force:
        b.body->applyTorque(t);
        break;
    case ForceMode::Impulse:
        b.body->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // Mass-free modes turn an angular acceleration into a torque through the inertia tensor.
        const btMatrix3x3& invI = b.body->getInvInertiaTensorWorld();
        btVector3 scaled = std::fabs(invI.determinant()) > 1e-12f ? invI.inverse() * t : t * rb.mass();
        if (mode == ForceMode::Acceleration)
            b.body->applyTorque(scaled);
        else
            b.body->applyTorqueImpulse(scaled);
        break;
    }
    }
    b.body->activate(true);
}

void PhysicsWorld::AddBodyForceAtPosition(Rigidbody& rb, Vector3 force, Vector3 position, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    impl_->EnsureBuilt(b);
    if (b.kinematic) return;
    btVector3 rel = Bt(position) - Bt(BodyCenterOfMass(rb));
    btVector3 f = Bt(force);
    switch (mode) {
    case ForceMode::Force:
        b.body->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b.body->applyForce(f * rb.mass(), rel);
        break;
    case ForceMode::Impulse:
        b.body->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        b.body->applyImpulse(f * rb.mass(), rel);
        break;
    }
    b.body->activate(true);
}

} // namespace platform

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/Bodies.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/Shapes.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include <algorithm>
#include <string>

namespace platform::detail {

BulletWorld::BulletWorld(Scene& scene) : scene_(scene) {
    world_.setGravity(Bt(gravity_));
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(this);
    dispatcher_.setNearCallback(&NearWithinBounds);
}

BulletWorld::~BulletWorld() {
    for (ColliderSlot& s : slots_) {
        if (s.entry && s.entry->inWorld && !s.entry->isBody) world_.removeCollisionObject(s.object.get());
        s.collider->slot_ = nullptr;
        s.collider->world_ = nullptr;
    }
    for (BodySlot& b : bodies_) {
        if (b.entry.inWorld) world_.removeRigidBody(b.body.get());
        b.rb->slot_ = nullptr;
        b.rb->world_ = nullptr;
    }
}

// --- pair rules ---

bool BulletWorld::AnyLayersIgnored() const {
    return std::any_of(std::begin(ignore_), std::end(ignore_), [](uint32_t m) { return m != 0; });
}

// Broadphase filter: only pairs that can give a contact, a dynamic body against anything on a layer it
// meets. Triggers are not in Bullet (TriggerPairs).
bool BulletWorld::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    return !static_cast<const btCollisionObject*>(p0->m_clientObject)->isStaticOrKinematicObject() ||
           !static_cast<const btCollisionObject*>(p1->m_clientObject)->isStaticOrKinematicObject();
}

// The same rules as the broadphase filter, but for two single colliders with their own layers and
// trigger flags.
bool BulletWorld::PairAllowed(const ColliderSlot& a, const ColliderSlot& b) const {
    BodySlot* ba = a.entry->body;
    BodySlot* bb = b.entry->body;
    if (ba && ba == bb) return false;
    int la = a.owner->layer(), lb = b.owner->layer();
    // The range checks keep the array index and the shift valid for any layer number.
    if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && ((ignore_[la] >> lb) & 1u)) return false;
    if (a.trigger || b.trigger) return ba || bb;
    return IsDynamic(*a.entry) || IsDynamic(*b.entry);
}

// Each proxy's filter group holds its colliders' layers and its mask the layers they meet, so that the
// pair filter is two bit tests (a change of layer or of the ignored pairs adds the object again). Queries
// do not use the broadphase.
void BulletWorld::AddToWorld(Entry& e) {
    uint32_t layers = LayerBits(e), meets = 0;
    for (int l = 0; l < 32; ++l)
        if ((layers >> l) & 1u) meets |= ~ignore_[l];
    int group = static_cast<int>(layers), mask = static_cast<int>(meets);
    if (e.isBody)
        world_.addRigidBody(e.body->body.get(), group, mask);
    else
        world_.addCollisionObject(e.object, group, mask);
    e.inWorld = true;
}

// Re-adds every object so the broadphase filters its pairs again.
void BulletWorld::Refilter() {
    for (ColliderSlot& s : slots_)
        if (s.entry && !s.entry->isBody && s.entry->inWorld) {
            world_.removeCollisionObject(s.object.get());
            AddToWorld(*s.entry);
        }
    for (BodySlot& b : bodies_)
        TakeOutOfWorld(b);
}

void BulletWorld::LayerChanged(const SceneObject& object) {
    auto it = watched_.find(&object.transform());
    if (it == watched_.end()) return;
    // Layers decide pairs only through the ignore matrix; when it ignores something, the broadphase must
    // filter the object's pairs again.
    bool refilter = AnyLayersIgnored();
    for (ColliderSlot* s : it->second.slots) {
        // Queries filter by layer too, so their record is updated even when no layers ignore each
        // other.
        s->layerBit = LayerBit(*s->owner);
        queries_.Relayer(*s);
        Entry& e = *s->entry;
        if (!refilter) continue;
        if (e.isBody) {
            TakeOutOfWorld(*e.body);
        } else if (e.inWorld) {
            world_.removeCollisionObject(e.object);
            AddToWorld(e);
        }
    }
}

bool BulletWorld::SceneLive() const {
    SceneManager& m = SceneManager::Current();
    return m.hasActiveScene() && &m.activeScene() == &scene_;
}

// --- membership ---

BodySlot* BulletWorld::FindBody(const Collider& c) const {
    // Walks up from the collider's own object to the nearest body that has joined this world. A
    // disabled body has no slot and is passed over, so its colliders go to a body higher up.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->sceneObject().components())
            if (comp->IsAlive())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_ && rb->world_ == this)
                    return rb->slot_;
    return nullptr;
}

void BulletWorld::TakeOutOfWorld(BodySlot& b) {
    // Can be called repeatedly: removal depends on inWorld, and the dirty flag keeps a waiting
    // body from being listed again. The colliders stay in the entry for the rebuild.
    if (b.entry.inWorld) world_.removeRigidBody(b.body.get());
    b.entry.inWorld = false;
    PointAt(b.entry, false); // its colliders may go before it is rebuilt
    if (!b.dirty) dirtyBodies_.push_back(&b);
    b.dirty = true;
}

// Recomputes the world shape from the transform; true when the Bullet shape had to be remade.
bool BulletWorld::RefreshGeometry(ColliderSlot& s, bool force) {
    // A view of the same transform version holds the very shape this would compute.
    WorldShape w =
        !force && s.viewVersion == s.seenVersion ? s.view : WorldShape::Make(s.authored, *s.transform);
    bool remake = force || !s.shape || !SameDimensions(w, s.world);
    s.world = w;
    Vector3 scaled = Vector3::Scale(s.authored.center, s.transform->lossyScale());
    s.offsetChanged = s.offsetChanged || force || !(scaled == s.scaledCenter);
    s.scaledCenter = scaled;
    triggerPairs_.Move(s);
    if (s.trigger) {
        s.shape.reset(); // triggers are not in Bullet
        return false;
    }
    if (!remake) return false;
    // Nothing in Bullet may hold the old shape when it goes.
    if (s.entry) {
        if (s.entry->isBody) {
            TakeOutOfWorld(*s.entry->body);
        } else if (s.entry->inWorld) {
            world_.removeCollisionObject(s.object.get());
            s.entry->inWorld = false;
        }
    }
    s.shape = MakeShape(w);
    if (s.entry && !s.entry->isBody) {
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(PoseOf(w));
        AddToWorld(*s.entry);
    }
    return true;
}

void BulletWorld::Attach(ColliderSlot& s) {
    BodySlot* b = FindBody(*s.collider);
    if (b && !s.trigger) {
        s.hearers = {};
        auto& list = b->entry.colliders;
        auto at = std::lower_bound(list.begin(), list.end(), s.order,
                                   [](ColliderSlot* x, uint64_t o) { return x->order < o; });
        list.insert(at, &s);
        s.entry = &b->entry;
        TakeOutOfWorld(*b);
        return;
    }
    s.hearers = {};
    s.own = std::make_unique<Entry>();
    s.own->body = b;
    s.own->colliders = {&s};
    s.entry = s.own.get();
    if (s.trigger) {
        triggerPairs_.Insert(s);
        if (b) b->triggers.push_back(&s);
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(PoseOf(s.world));
    s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    s.own->object = s.object.get();
    PointAt(*s.own, true);
    AddToWorld(*s.own);
    triggerPairs_.Insert(s);
}

void BulletWorld::Detach(ColliderSlot& s) {
    Entry* e = s.entry;
    if (!e) return;
    if (e->isBody) {
        std::erase(e->colliders, &s);
        TakeOutOfWorld(*e->body);
    } else {
        if (e->inWorld) world_.removeCollisionObject(s.object.get());
        if (e->body) std::erase(e->body->triggers, &s);
        triggerPairs_.Remove(s);
        s.object.reset();
        s.own.reset();
    }
    s.entry = nullptr;
}

void BulletWorld::AddCollider(Collider& c) {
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
    RefreshGeometry(*s, true);
    Attach(*s);
    Watch(s->transform, s.get(), nullptr);
    s->view = s->world;
    s->viewVersion = s->seenVersion;
    s->layerBit = LayerBit(*s->owner);
    queries_.Insert(*s);
    slots_.Add(std::move(s));
}

void BulletWorld::RemoveCollider(Collider& c, bool sendExits) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    std::vector<ContactEvent> exits = contacts_.EndPairsOf(*s);
    queries_.Remove(*s);
    Detach(*s);
    Unwatch(s->transform, s, nullptr);
    c.slot_ = nullptr;
    c.world_ = nullptr;
    slots_.Remove(*s);
    if (sendExits && SceneLive())
        for (const ContactEvent& e : exits)
            contacts_.Deliver(e);
}

void BulletWorld::ColliderChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    // Detaching first lets a changed trigger flag move the collider between a body's compound and
    // an object of its own. Pairs are not ended here, so a change of shape alone sends no exits.
    Detach(*s);
    s->authored = c.shape();
    s->trigger = c.isTrigger();
    s->seenVersion = s->transform->version();
    RefreshGeometry(*s, true);
    Attach(*s);
    s->view = s->world;
    s->viewVersion = s->seenVersion;
    queries_.Move(*s);
}

Rigidbody* BulletWorld::AttachedBody(const Collider& c) const {
    const ColliderSlot* s = c.slot_;
    return s && s->entry && s->entry->body ? s->entry->body->rb : nullptr;
}

void BulletWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto b = std::make_unique<BodySlot>();
    BodySlot& slot = *b;
    slot.rb = &rb;
    slot.order = rb.instanceId();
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
    Watch(slot.transform, nullptr, &slot);
    bodies_.Add(std::move(b));
    // Colliders below that now belong to this body move into it.
    for (Collider* c : rb.sceneObject().GetComponentsInChildren<Collider>()) {
        ColliderSlot* s = c->slot_;
        if (!s || c->world_ != this || s->entry->body == &slot) continue;
        if (FindBody(*c) != &slot) continue;
        Detach(*s);
        Attach(*s);
    }
    TakeOutOfWorld(slot);
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    rb.velocity_ = V(b->body->getLinearVelocity());
    rb.angularVelocity_ = V(b->body->getAngularVelocity());
    TakeOutOfWorld(*b);
    rb.slot_ = nullptr;
    rb.world_ = nullptr;
    // Its colliders go to the next body up, or stand alone.
    std::vector<ColliderSlot*> moving = b->entry.colliders;
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderSlot* s : moving) {
        Detach(*s);
        Attach(*s);
    }
    Unwatch(b->transform, nullptr, b);
    if (b->dirty) std::erase(dirtyBodies_, b);
    if (b->touched) std::erase(touched_, b);
    bodies_.Remove(*b);
}

void BulletWorld::BodyChanged(Rigidbody& rb) {
    if (rb.slot_) TakeOutOfWorld(*rb.slot_);
}

// --- bodies ---

void BulletWorld::Rebuild(BodySlot& b) {
    TakeOutOfWorld(b);
    // BuildBody needs current geometry, and a force call can get here between steps, before any
    // Sync has read the latest transforms.
    for (ColliderSlot* s : b.entry.colliders)
        if (s->transform->version() != s->seenVersion) {
            s->seenVersion = s->transform->version();
            RefreshGeometry(*s, false);
            RefreshView(*s); // a step's sync takes the views along only with what it finds changed
        }
    BuildBody(b, gravity_, lastStep_);
    PointAt(b.entry, true);
    AddToWorld(b.entry);
    b.dirty = false;
}

Vector3 BulletWorld::BodyVelocity(const Rigidbody& rb) const {
    return V(rb.slot_->body->getLinearVelocity());
}

Vector3 BulletWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return V(rb.slot_->body->getAngularVelocity());
}

void BulletWorld::SetBodyVelocity(Rigidbody& rb, Vector3 v) {
    BodySlot& b = *rb.slot_;
    // The build comes first: if the body has just switched between kinematic and dynamic, a later
    // one would reset the velocity set here.
    EnsureBuilt(b);
    b.body->setLinearVelocity(Bt(v));
    if (!b.kinematic) b.body->activate(true);
}

void BulletWorld::SetBodyAngularVelocity(Rigidbody& rb, Vector3 w) {
    BodySlot& b = *rb.slot_;
    EnsureBuilt(b);
    b.body->setAngularVelocity(Bt(w));
    if (!b.kinematic) b.body->activate(true);
}

Vector3 BulletWorld::BodyCenterOfMass(const Rigidbody& rb) const {
    return CenterOfMass(*rb.slot_);
}

bool BulletWorld::BodySleeping(const Rigidbody& rb) const {
    const BodySlot& b = *rb.slot_;
    // A dirty body counts as awake, because its rebuild activates it.
    return !b.kinematic && !b.dirty && !b.body->isActive();
}

void BulletWorld::AddBodyForce(Rigidbody& rb, Vector3 force, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    // Building first brings mass, inertia and b.kinematic up to date before they are used.
    EnsureBuilt(b);
    if (!b.kinematic) ApplyForce(b, force, mode);
}

void BulletWorld::AddBodyTorque(Rigidbody& rb, Vector3 torque, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    EnsureBuilt(b);
    if (!b.kinematic) ApplyTorque(b, torque, mode);
}

void BulletWorld::AddBodyForceAtPosition(Rigidbody& rb, Vector3 force, Vector3 position, ForceMode mode) {
    BodySlot& b = *rb.slot_;
    EnsureBuilt(b);
    if (!b.kinematic) ApplyForceAtPosition(b, force, position, mode);
}

// --- synchronisation ---

// Pulls changed transforms into Bullet and rebuilds what changed shape; only a step calls it. The scene's
// journal of transform changes names what moved since the last sync; when it has lost count, everything
// is checked. Either way the changes are handled in creation order: the journal's length and order depend
// on who read which transform version when, and what Bullet is told, in which order, must not.
void BulletWorld::Sync() {
    uint64_t now = scene_.transformChangeCount();
    if (now != syncedChanges_) {
        auto queue = [this](ColliderSlot& s) {
            if (s.queued || s.transform->version() == s.seenVersion) return;
            s.queued = true;
            changed_.push_back(&s);
        };
        if (now - syncedChanges_ <= Scene::kRecentTransformChanges) {
            for (uint64_t i = syncedChanges_; i < now; ++i) {
                auto it = watched_.find(scene_.RecentTransformChange(i));
                if (it == watched_.end()) continue;
                for (ColliderSlot* s : it->second.slots)
                    queue(*s);
                for (BodySlot* b : it->second.bodies)
                    MarkTouched(*b);
            }
        } else {
            for (ColliderSlot& s : slots_)
                queue(s);
            for (BodySlot& b : bodies_)
                MarkTouched(b);
        }
        // When queries are being made and the views had caught up to at least the last sync, the changes
        // found here are all they miss: take them along, so a frame's moves are looked up once.
        bool viewsFollow = queried_ && viewedChanges_ >= syncedChanges_;
        syncedChanges_ = now;
        auto byOrder = [](ColliderSlot* x, ColliderSlot* y) { return x->order < y->order; };
        if (!std::is_sorted(changed_.begin(), changed_.end(), byOrder))
            std::sort(changed_.begin(), changed_.end(), byOrder);
        for (ColliderSlot* s : changed_) {
            s->queued = false;
            SyncSlot(*s);
        }
        if (viewsFollow) {
            bool moved = false;
            for (ColliderSlot* s : changed_)
                moved = RefreshView(*s) || moved;
            viewedChanges_ = now;
            if (moved) queries_.Tidy();
        }
        changed_.clear();
    }
    if (!dirtyBodies_.empty()) {
        std::vector<BodySlot*> dirty;
        dirty.swap(dirtyBodies_);
        for (BodySlot* b : dirty)
            if (b->dirty) {
                Rebuild(*b);
                for (ColliderSlot* s : b->entry.colliders)
                    s->moved = false;
            }
    }
    auto byOrder = [](BodySlot* x, BodySlot* y) { return x->order < y->order; };
    if (!std::is_sorted(touched_.begin(), touched_.end(), byOrder))
        std::sort(touched_.begin(), touched_.end(), byOrder);
    for (BodySlot* b : touched_) {
        b->touched = false;
        if (!b->dirty) SyncBody(*b);
    }
    touched_.clear();
}

void BulletWorld::MarkTouched(BodySlot& b) {
    if (b.touched) return;
    b.touched = true;
    touched_.push_back(&b);
}

void BulletWorld::SyncSlot(ColliderSlot& s) {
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
    } else if (!remade && s.object) {
        s.object->setWorldTransform(PoseOf(s.world));
        // The step leaves the bounds of static objects alone (DynamicsWorld).
        if (s.entry->inWorld) world_.updateSingleAabb(s.object.get());
    }
}

void BulletWorld::SyncBody(BodySlot& b) {
    bool changed = false;
    uint64_t v = b.transform->version();
    btTransform frame;
    bool haveFrame = false;
    auto place = [&] {
        btTransform pose = frame * b.local;
        b.body->setWorldTransform(pose);
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        changed = true;
    };
    if (v != b.seenVersion) {
        b.seenVersion = v;
        frame = FrameOf(*b.transform);
        haveFrame = true;
        place();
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
        if (!b.compound) {
            // The body is its one collider's shape: moving the collider moves the body.
            btTransform local = PlaceInBody(s, b, frame.inverse());
            if (SamePose(local, b.local)) continue;
            b.local = local;
            place();
            continue;
        }
        btTransform local = b.local.inverse() * frame.inverse() * PoseOf(s.world);
        if (!SamePose(local, b.compound->getChildTransform(static_cast<int>(i)))) {
            b.compound->updateChildTransform(static_cast<int>(i), local, false);
            childMoved = true;
        }
    }
    if (childMoved) b.compound->recalculateLocalAabb();
    if ((changed || childMoved) && !b.body->isActive()) world_.updateSingleAabb(b.body.get());
}

void BulletWorld::Watch(const Transform* t, ColliderSlot* s, BodySlot* b) {
    Watched& w = watched_[t];
    if (s) w.slots.push_back(s);
    if (b) w.bodies.push_back(b);
}

void BulletWorld::Unwatch(const Transform* t, ColliderSlot* s, BodySlot* b) {
    auto it = watched_.find(t);
    if (it == watched_.end()) return;
    // The callers pass null for the list they do not mean; null is never stored, so that erase
    // finds nothing.
    std::erase(it->second.slots, s);
    std::erase(it->second.bodies, b);
    if (it->second.slots.empty() && it->second.bodies.empty()) watched_.erase(it);
}

// Brings the queries' views up to the transforms as they are now. It follows the same journal with a
// cursor of its own and writes only the views, so it may run at any moment.
void BulletWorld::SyncView() {
    queried_ = true;
    uint64_t now = scene_.transformChangeCount();
    if (now == viewedChanges_) return;
    bool moved = false;
    if (now - viewedChanges_ <= Scene::kRecentTransformChanges) {
        for (uint64_t i = viewedChanges_; i < now; ++i) {
            auto it = watched_.find(scene_.RecentTransformChange(i));
            if (it == watched_.end()) continue;
            for (ColliderSlot* s : it->second.slots)
                moved = RefreshView(*s) || moved;
        }
    } else {
        for (ColliderSlot& s : slots_)
            moved = RefreshView(s) || moved;
    }
    viewedChanges_ = now;
    if (moved) queries_.Tidy();
}

// Takes each transform version once, so repeated journal entries cost only a comparison.
bool BulletWorld::RefreshView(ColliderSlot& s) {
    uint64_t v = s.transform->version();
    if (v == s.viewVersion) return false;
    s.viewVersion = v;
    // The simulation's record of the same version holds the very shape this would compute.
    s.view = v == s.seenVersion ? s.world : WorldShape::Make(s.authored, *s.transform);
    queries_.Move(s);
    return true;
}

// Moves the transforms of the dynamic bodies that moved in the step.
void BulletWorld::PushPoses() {
    for (BodySlot& b : bodies_) {
        if (b.kinematic || !b.entry.inWorld) continue;
        if (!b.wasActive && !b.body->isActive()) continue;
        btTransform t = b.body->getWorldTransform() * b.local.inverse();
        b.transform->SetPositionAndRotation(V(t.getOrigin()), Q(t.getRotation()));
        b.seenVersion = b.transform->version();
    }
}

void BulletWorld::Step(float dt) {
    Sync();
    queried_ = false;
    if (dt != lastStep_) {
        lastStep_ = dt;
        for (BodySlot& b : bodies_)
            b.body->setDamping(Damping(b.rb->drag(), dt), Damping(b.rb->angularDrag(), dt));
    }
    for (BodySlot& b : bodies_) {
        b.preStepVelocity = V(b.body->getLinearVelocity());
        b.wasActive = b.body->isActive();
    }
    // Both find contacts where the step starts: Bullet before it integrates.
    triggerPairs_.Find(slots_, *this, touches_);
    world_.stepSimulation(dt, 0, dt);
    solver_.AfterStep();
    PushPoses();
    // Listeners may end pairs and remove colliders, never make another step's events.
    for (const ContactEvent& e : contacts_.Collect(dispatcher_, *this, touches_))
        contacts_.Deliver(e);
    contacts_.AfterStep(touches_);
}

// --- queries and settings ---

const std::vector<ColliderSlot*>& BulletWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                          Quaternion orientation, uint32_t mask,
                                                          size_t limit) {
    SyncView();
    return queries_.Box(center, halfExtents, orientation, mask, limit);
}

const std::vector<ColliderSlot*>& BulletWorld::OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                                             size_t limit) {
    SyncView();
    return queries_.Sphere(center, radius, mask, limit);
}

ColliderSlot* BulletWorld::Raycast(const Ray& ray, float maxDistance, uint32_t mask, float& distance,
                                   Vector3& normal) {
    SyncView();
    return queries_.Raycast(ray, maxDistance, mask, distance, normal);
}

void BulletWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    world_.setGravity(Bt(g));
    for (BodySlot& b : bodies_)
        if (!b.kinematic && b.rb->useGravity()) {
            b.body->setGravity(Bt(g));
            b.body->activate(true);
        }
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must lie in 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // The matrix is kept symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5, so a
    // lookup works in either order.
    uint32_t& ma = ignore_[a];
    uint32_t& mb = ignore_[b];
    bool was = (ma >> b) & 1u;
    // An unchanged setting returns before Refilter, which re-adds every object and rebuilds every
    // body.
    if (was == ignore) return;
    if (ignore) {
        ma |= 1u << b;
        mb |= 1u << a;
    } else {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
    Refilter();
}

bool BulletWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers outside the matrix count as not ignored, in line with PairAllowed.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignore_[a] >> b) & 1u;
}

void BulletWorld::DebugDraw(const LineSink& line) {
    // The outlines should match the transforms as they are now, not as they were at the last step.
    SyncView();
    DrawOutlines(slots_, line);
}

} // namespace platform::detail

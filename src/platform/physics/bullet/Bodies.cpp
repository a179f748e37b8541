/*
 * Turns a BodySlot into a configured Bullet rigid body and pushes it with forces and torques.
 * BuildBody picks the collision shape, then mass, constraints, gravity, damping and pose. It also
 * sets b.local, the offset from the object's frame to Bullet's frame at the centre of mass.
 * CenterOfMass and, through it, ApplyForceAtPosition read that offset, so they depend on the last
 * build. The force functions translate each ForceMode into a Bullet force or impulse, then wake
 * the body.
 */
#include "platform/physics/bullet/Bodies.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/Shapes.h"
#include <algorithm>
#include <cmath>

namespace platform::detail {

// Bullet multiplies velocity by (1 - damping)^dt each step, so the wanted factor is raised to 1/dt
// to cancel that exponent. With drag 1 and dt 0.02 the factor is 1/1.02 = 0.980; its 50th power is
// about 0.372, giving a damping of about 0.628.
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1 - std::pow(1 / (1 + drag * dt), 1 / dt), 0.0f, 1.0f);
}

namespace {

// The inertia of the box around the shape, as Bullet gives a compound: the same for a body whatever
// number of colliders it has.
btVector3 BoxInertia(const btCollisionShape& shape, float mass) {
    // Extents of 1, 2 and 3 with mass 12 give (4 + 9, 1 + 9, 1 + 4) = (13, 10, 5).
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 l = mx - mn;
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                     l.x() * l.x() + l.y() * l.y()) *
           (mass / btScalar(12));
}

} // namespace

btTransform PlaceInBody(const ColliderSlot& s, const BodySlot& b, const btTransform& inverse) {
    // On the body's own object only its scaled centre moves it, exactly.
    if (s.transform == b.transform) return btTransform(btQuaternion::getIdentity(), Bt(s.scaledCenter));
    return inverse * PoseOf(s.world);
}

void BuildBody(BodySlot& b, Vector3 gravity, float lastStep) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    btTransform frame = FrameOf(*b.transform);
    btTransform inv = frame.inverse();
    const auto& colliders = b.entry.colliders;
    b.compound.reset();
    if (colliders.size() == 1) {
        ColliderSlot& s = *colliders[0];
        b.local = PlaceInBody(s, b, inv);
        s.offsetChanged = false;
        body.setCollisionShape(s.shape.get());
    } else if (!colliders.empty()) {
        btVector3 com(0, 0, 0);
        float total = 0;
        for (ColliderSlot* s : colliders) {
            // The centre of mass is the volume-weighted mean of the collider centres: volumes 1 at
            // x = 0 and 3 at x = 4 put it at x = 3. The floor keeps a shape without volume from
            // making the total zero.
            float vol = std::max(Volume(s->world), 1e-9f);
            com += (inv * Bt(s->world.center)) * vol;
            total += vol;
        }
        b.local = btTransform(btQuaternion::getIdentity(), total > 0 ? com / total : btVector3(0, 0, 0));
        btTransform shift = b.local.inverse();
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
        for (ColliderSlot* s : colliders) {
            // Children are stored relative to the centre of mass, in the order of entry.colliders;
            // SyncBody relies on child i being collider i.
            b.compound->addChildShape(shift * inv * PoseOf(s->world), s->shape.get());
            s->offsetChanged = false;
        }
        body.setCollisionShape(b.compound.get());
    } else {
        b.local = btTransform::getIdentity();
        body.setCollisionShape(&b.empty);
    }
    bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Setting a mass of 0 makes Bullet flag the body as static, so that flag is cleared after
        // setMassProps.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        float mass = rb.mass();
        if (b.compound)
            b.compound->calculateLocalInertia(mass, inertia);
        else if (colliders.size() == 1)
            inertia = BoxInertia(*body.getCollisionShape(), mass);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball of radius 0.5
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                            btCollisionObject::CF_KINEMATIC_OBJECT));
        // Forced because setActivationState would not leave DISABLE_DEACTIVATION, the state a
        // kinematic body was given.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // Only a switch between kinematic and dynamic drops the velocities; any other rebuild keeps
    // the motion.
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
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's, even when useGravity is off.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
    // The conversion depends on the step length, so Step sets the damping again when dt changes.
    body.setDamping(Damping(rb.drag(), lastStep), Damping(rb.angularDrag(), lastStep));
    btTransform pose = frame * b.local;
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between its interpolation and
    // world transforms. Setting both keeps a rebuild from looking like a fast move.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // Marks this transform version as applied, so SyncBody does not place the body a second time.
    b.seenVersion = b.transform->version();
}

// Uses the object's transform as it is now, not Bullet's pose, so a move shows before the next
// sync. Scale is left out because b.local is already in scaled units.
Vector3 CenterOfMass(const BodySlot& b) {
    const Transform& t = *b.transform;
    return t.position() + t.rotation() * V(b.local.getOrigin());
}

void ApplyForce(BodySlot& b, Vector3 force, ForceMode mode) {
    btVector3 f = Bt(force);
    float mass = b.rb->mass();
    switch (mode) {
    case ForceMode::Force:
        b.body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass, so multiplying first cancels it: an acceleration of 10 on mass 2
        // becomes a force of 20.
        b.body->applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        b.body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.body->applyCentralImpulse(f * mass);
        break;
    }
    // Bullet does not integrate sleeping bodies, so the push would have no effect without waking
    // this one.
    b.body->activate(true);
}

void ApplyTorque(BodySlot& b, Vector3 torque, ForceMode mode) {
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
        // A tensor with a determinant this close to zero is treated as not invertible, and mass
        // serves as the scale instead.
        btVector3 scaled = std::fabs(invI.determinant()) > 1e-12f ? invI.inverse() * t : t * b.rb->mass();
        if (mode == ForceMode::Acceleration)
            b.body->applyTorque(scaled);
        else
            b.body->applyTorqueImpulse(scaled);
        break;
    }
    }
    b.body->activate(true);
}

void ApplyForceAtPosition(BodySlot& b, Vector3 force, Vector3 position, ForceMode mode) {
    // The lever arm from the centre of mass, in world axes; Bullet adds its cross product with the
    // force as torque.
    btVector3 rel = Bt(position) - Bt(CenterOfMass(b));
    btVector3 f = Bt(force);
    float mass = b.rb->mass();
    switch (mode) {
    case ForceMode::Force:
        b.body->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        // Only mass is cancelled here, not inertia, so the resulting spin still depends on the
        // body's shape.
        b.body->applyForce(f * mass, rel);
        break;
    case ForceMode::Impulse:
        b.body->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        b.body->applyImpulse(f * mass, rel);
        break;
    }
    b.body->activate(true);
}

} // namespace platform::detail

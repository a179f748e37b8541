/*
 * Forwards the scene's fixed steps, layer changes and debug drawing to the BulletWorld it owns.
 */
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), impl_(std::make_unique<detail::BulletWorld>(scene)) {
}

// Defined here, where BulletWorld is a complete type, as destroying impl_ requires.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    // A zero or negative delta skips the step entirely.
    if (fixedDelta > 0) impl_->Step(fixedDelta);
}

void PhysicsWorld::OnLayerChanged(SceneObject& object) {
    impl_->LayerChanged(object);
}

void PhysicsWorld::DebugDraw(const std::function<void(const Vector3& a, const Vector3& b, Color)>& line) {
    impl_->DebugDraw(line);
}

int PhysicsWorld::colliderCount() const {
    return impl_->colliderCount();
}

int PhysicsWorld::bodyCount() const {
    return impl_->bodyCount();
}

} // namespace platform

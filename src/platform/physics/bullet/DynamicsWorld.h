#pragma once
// Bullet's world with bounds that cost less to keep: a kinematic body gets bounds somewhat larger than
// itself and new ones only when it leaves them, so that soldiers marching every step do not make the
// broadphase look for pairs every step; static objects get theirs when they move (BulletWorld::SyncSlot),
// not at every step.
#include <btBulletDynamicsCommon.h>

namespace platform::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    // How much larger than itself a kinematic body's bounds are on every side.
    static constexpr btScalar kKinematicSlack = 0.8f;

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

} // namespace platform::detail

#pragma once
// Bullet's world with bounds that cost less to keep: a kinematic body gets bounds somewhat larger than
// itself and new ones only when it leaves them, so that soldiers marching every step do not make the
// broadphase look for pairs every step; static objects get theirs when they move (BulletWorld::SyncSlot),
// not at every step. The dispatcher's near callback (NearWithinBounds) keeps the loose bounds from
// costing contacts.
#include <btBulletDynamicsCommon.h>

namespace platform::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    // How much larger than itself a kinematic body's bounds are on every side.
    static constexpr btScalar kKinematicSlack = 0.8f;

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

// Bullet's near callback for a pair, skipped while a kinematic body's own bounds do not meet the other's:
// as far apart as that, the pair can hold no contact point, so the points it kept are dropped as Bullet
// would drop them, and a pair never near costs no contact algorithm.
void NearWithinBounds(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                      const btDispatcherInfo& info);

} // namespace platform::detail

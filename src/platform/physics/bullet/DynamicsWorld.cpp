#include "platform/physics/bullet/DynamicsWorld.h"
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace platform::detail {

void DynamicsWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3 slack(kKinematicSlack, kKinematicSlack, kKinematicSlack);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (o->isStaticObject()) continue;
        if (!o->isKinematicObject()) {
            if (o->isActive()) updateSingleAabb(o);
            continue;
        }
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        mn -= threshold;
        mx += threshold;
        btBroadphaseProxy* p = o->getBroadphaseHandle();
        const btVector3 &pmn = p->m_aabbMin, &pmx = p->m_aabbMax;
        if (pmn.x() <= mn.x() && pmn.y() <= mn.y() && pmn.z() <= mn.z() && mx.x() <= pmx.x() &&
            mx.y() <= pmx.y() && mx.z() <= pmx.z())
            continue;
        m_broadphasePairCache->setAabb(p, mn - slack, mx + slack, m_dispatcher1);
    }
}

} // namespace platform::detail

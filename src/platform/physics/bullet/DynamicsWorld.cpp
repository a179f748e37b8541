/*
 * Keeps the broadphase bounds of moving objects current and filters the pairs those bounds
 * produce. A kinematic body's proxy is deliberately too large, so a pair can exist while the two
 * objects are still apart; the near callback therefore measures the body's real bounds again
 * before it lets Bullet run the narrow phase. The two halves depend on each other: the slack added
 * in updateAabbs is what NearWithinBounds has to see through.
 */
#include "platform/physics/bullet/DynamicsWorld.h"
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

namespace platform::detail {

namespace {

// An object's bounds with the contact threshold: its own for a kinematic body, its proxy's for the rest.
void BoundsOf(const btCollisionObject& o, const btBroadphaseProxy& p, btVector3& mn, btVector3& mx) {
    if (!o.isKinematicObject()) {
        mn = p.m_aabbMin;
        mx = p.m_aabbMax;
        return;
    }
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    mn -= threshold;
    mx += threshold;
}

} // namespace

void NearWithinBounds(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                      const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (o0->isKinematicObject() || o1->isKinematicObject()) {
        btVector3 mn0, mx0, mn1, mx1;
        BoundsOf(*o0, *pair.m_pProxy0, mn0, mx0);
        BoundsOf(*o1, *pair.m_pProxy1, mn1, mx1);
        if (!TestAabbAgainstAabb2(mn0, mx0, mn1, mx1)) {
            // A pair that has never been near has no algorithm yet, and so no manifolds to empty.
            // The algorithm itself stays for when the two meet again.
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i)
                    manifolds[i]->clearManifold();
            }
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void DynamicsWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3 slack(kKinematicSlack, kKinematicSlack, kKinematicSlack);
    constexpr int kAhead = 4; // the objects lie scattered over the heap: ask for them ahead of the loop
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        if (i + kAhead < m_collisionObjects.size()) {
            const char* ahead = reinterpret_cast<const char*>(m_collisionObjects[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
            __builtin_prefetch(ahead + 192);
        }
        btCollisionObject* o = m_collisionObjects[i];
        if (o->isStaticObject()) continue;
        if (!o->isKinematicObject()) {
            // A sleeping body keeps the bounds it had, since it does not move until it wakes.
            if (o->isActive()) updateSingleAabb(o);
            continue;
        }
        btVector3 mn, mx;
        // These are the bounds at the current transform, so turning can carry a body out of its
        // proxy just as moving can.
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        mn -= threshold;
        mx += threshold;
        btBroadphaseProxy* p = o->getBroadphaseHandle();
        const btVector3 &pmn = p->m_aabbMin, &pmx = p->m_aabbMax;
        // While the proxy still encloses the body, the broadphase is left alone. With a slack of
        // 0.8, a body moving 0.25 a step along one axis stays inside for three steps (0.75) and
        // gets new bounds on the fourth (1.0).
        if (pmn.x() <= mn.x() && pmn.y() <= mn.y() && pmn.z() <= mn.z() && mx.x() <= pmx.x() &&
            mx.y() <= pmx.y() && mx.z() <= pmx.z())
            continue;
        m_broadphasePairCache->setAabb(p, mn - slack, mx + slack, m_dispatcher1);
    }
}

} // namespace platform::detail

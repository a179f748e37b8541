#include "platform/physics/bullet/TrimmingSolver.h"
#include <algorithm>

namespace platform::detail {

namespace {
constexpr int kStepsBetweenChecks = 500; // 10 s of steps of 0.02 s
constexpr size_t kKeep = 1024 * 1024;    // pools this small stay as they are
constexpr size_t kOverUse = 4;           // room this many times the recent use is let go

template <class A>
size_t Room(const A& a) {
    return static_cast<size_t>(a.capacity()) * sizeof(a[0]);
}
template <class A>
size_t Use(const A& a) {
    return static_cast<size_t>(a.size()) * sizeof(a[0]);
}
} // namespace

size_t TrimmingSolver::poolBytes() const {
    return Room(m_tmpSolverBodyPool) + Room(m_tmpSolverContactConstraintPool) +
           Room(m_tmpSolverNonContactConstraintPool) + Room(m_tmpSolverContactFrictionConstraintPool) +
           Room(m_tmpSolverContactRollingFrictionConstraintPool) + Room(m_orderTmpConstraintPool) +
           Room(m_orderNonContactConstraintPool) + Room(m_orderFrictionConstraintPool) +
           Room(m_tmpConstraintSizesPool);
}

size_t TrimmingSolver::usedBytes() const {
    return Use(m_tmpSolverBodyPool) + Use(m_tmpSolverContactConstraintPool) +
           Use(m_tmpSolverNonContactConstraintPool) + Use(m_tmpSolverContactFrictionConstraintPool) +
           Use(m_tmpSolverContactRollingFrictionConstraintPool) + Use(m_orderTmpConstraintPool) +
           Use(m_orderNonContactConstraintPool) + Use(m_orderFrictionConstraintPool) +
           Use(m_tmpConstraintSizesPool);
}

btScalar TrimmingSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                       const btContactSolverInfo& info) {
    // The pools still hold this solve's entries; the finish empties them.
    stepUse_ = std::max(stepUse_, usedBytes());
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

void TrimmingSolver::AfterStep() {
    recentUse_ = std::max(recentUse_, stepUse_);
    stepUse_ = 0;
    if (++steps_ < kStepsBetweenChecks) return;
    size_t room = poolBytes();
    if (room > kKeep && room > kOverUse * recentUse_) {
        // Emptied arrays free their memory; the next solve makes the room it needs.
        m_tmpSolverBodyPool.clear();
        m_tmpSolverContactConstraintPool.clear();
        m_tmpSolverNonContactConstraintPool.clear();
        m_tmpSolverContactFrictionConstraintPool.clear();
        m_tmpSolverContactRollingFrictionConstraintPool.clear();
        m_orderTmpConstraintPool.clear();
        m_orderNonContactConstraintPool.clear();
        m_orderFrictionConstraintPool.clear();
        m_tmpConstraintSizesPool.clear();
    }
    steps_ = 0;
    recentUse_ = 0;
}

} // namespace platform::detail

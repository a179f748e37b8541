#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <cstddef>

namespace platform::detail {

// Bullet's sequential impulse solver, whose scratch pools keep room for the busiest step so far (one entry
// per body and contact point of the largest pile): they let go once the steps have long needed far less,
// so a one-time mass of bodies does not stay resident for the rest of the battle.
class TrimmingSolver : public btSequentialImpulseConstraintSolver {
public:
    // After each step of the world.
    void AfterStep();
    // Bytes the pools hold now (their room, not their use).
    size_t poolBytes() const;

protected:
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

private:
    size_t usedBytes() const;
    size_t stepUse_ = 0;   // the most this step's solves used
    size_t recentUse_ = 0; // the most the steps since the last check used
    int steps_ = 0;
};

} // namespace platform::detail

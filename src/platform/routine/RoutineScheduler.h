#pragma once
#include "platform/core/Forward.h"
#include "platform/routine/Routine.h"
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Runs the routines of one scene: started synchronously up to their first wait, resumed in start order once
// their wait is over.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, LifeHandle ownerLife, Routine routine,
                        bool survivesDeactivation = false, std::string invokeName = {});
    // Resumes every routine whose wait is over (the frame's routine step).
    void Step(const Clock& clock);
    static void Stop(RoutineState& s);
    // Stops the owner's routines; delayed calls too unless onlyRoutines.
    void StopOwned(const Component* owner, bool onlyRoutines);
    // Stops the owner's delayed calls of one operation (all when name is empty).
    void StopInvokes(const Component* owner, std::string_view name);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    void StopAll();
    size_t runningCount() const;

private:
    static bool Ready(const RoutineState& s, const Clock& clock);
    static void ResumeOne(RoutineState& s);
    void Forget(const RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // How many entries of routines_ each owner has, so that the many components without routines (meshes,
    // bodies, effects) are destroyed without a walk over every routine of the scene.
    std::unordered_map<const Component*, int> perOwner_;
};

} // namespace platform

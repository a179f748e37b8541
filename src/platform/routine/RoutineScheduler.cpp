/*
 * Runs coroutines in steps on behalf of owning components. Start takes over the coroutine, lists
 * it and runs it at once to its first suspension; each Step then resumes those whose wait is over.
 * Stopping destroys the coroutine frame but leaves the state in the list, marked done, until Step
 * erases it. The count per owner follows the list, finished entries included, and lets owner
 * queries return early.
 */
#include "platform/routine/RoutineScheduler.h"
#include "platform/core/Clock.h"
#include "platform/core/ObjectLife.h"
#include <algorithm>

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, LifeHandle ownerLife, Routine routine,
                                      bool survivesDeactivation, std::string invokeName) {
    std::shared_ptr<RoutineState> s = routine.Release();
    if (!s || !s->handle) return RoutineHandle();
    s->owner = owner;
    s->ownerLife = std::move(ownerLife);
    s->survivesDeactivation = survivesDeactivation;
    s->invokeName = std::move(invokeName);
    // Listed and counted before the first resume, so that a stop by owner made from inside that
    // first run already finds the routine.
    routines_.push_back(s);
    ++perOwner_[owner];
    ResumeOne(*s);
    return RoutineHandle(s);
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.done) return;
    if (s.running) {
        // Stopping itself: the coroutine frame goes once it next suspends.
        s.stopRequested = true;
        return;
    }
    s.done = true;
    if (s.handle) {
        // The state is marked done and its handle emptied before the frame is destroyed, so
        // locals' destructors that reach this state see a finished routine.
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void RoutineScheduler::ResumeOne(RoutineState& s) {
    s.wait = RoutineState::Wait::None;
    s.running = true;
    s.handle.resume();
    s.running = false;
    // Ends the routine either when its body has returned or when it asked to be stopped while
    // running and has now suspended.
    if (s.handle.done() || s.stopRequested) {
        s.done = true;
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

bool RoutineScheduler::Ready(const RoutineState& s, const Clock& clock) {
    // A wait made in frame 10 can't end before frame 11, even if its time or condition is already
    // met.
    if (clock.frameCount() <= s.waitFrame) return false;
    switch (s.wait) {
    case RoutineState::Wait::None:
    case RoutineState::Wait::Frame:
        return true;
    case RoutineState::Wait::Scaled:
        return clock.timeTicks() >= s.until;
    case RoutineState::Wait::Realtime:
        return clock.unscaledTimeTicks() >= s.until;
    case RoutineState::Wait::Until:
        return !s.condition || s.condition();
    case RoutineState::Wait::While:
        return !s.condition || !s.condition();
    case RoutineState::Wait::Other:
        return !s.other || s.other->done;
    }
    return true;
}

void RoutineScheduler::Step(const Clock& clock) {
    // Routines started during this step join the list; their waits began this frame, so they wait.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The copied pointer keeps the state alive, and indexing stays valid, if the resumed
        // routine starts others and the list reallocates.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->done) continue;
        if (s->ownerLife && !s->ownerLife->alive) {
            Stop(*s);
            continue;
        }
        if (Ready(*s, clock)) ResumeOne(*s);
    }
    // Erasing waits until the loop is over, so indexes don't shift under it; each erased entry
    // lowers its owner's count once.
    std::erase_if(routines_, [this](const std::shared_ptr<RoutineState>& s) {
        if (s->done) Forget(*s);
        return s->done;
    });
}

void RoutineScheduler::Forget(const RoutineState& s) {
    auto it = perOwner_.find(s.owner);
    if (it != perOwner_.end() && --it->second <= 0) perOwner_.erase(it);
}

void RoutineScheduler::StopOwned(const Component* owner, bool onlyRoutines) {
    // No count means no entry in the list, which saves scanning it.
    if (!perOwner_.contains(owner)) return;
    for (auto& s : routines_)
        if (s->owner == owner && !s->done && (!onlyRoutines || !s->survivesDeactivation)) Stop(*s);
}

// An empty name stops every delayed call of the owner; routines without an invoke name are left
// alone.
void RoutineScheduler::StopInvokes(const Component* owner, std::string_view name) {
    if (!perOwner_.contains(owner)) return;
    for (auto& s : routines_)
        if (s->owner == owner && !s->done && !s->invokeName.empty() &&
            (name.empty() || s->invokeName == name))
            Stop(*s);
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const {
    if (!perOwner_.contains(owner)) return false;
    return std::any_of(routines_.begin(), routines_.end(), [&](const std::shared_ptr<RoutineState>& s) {
        return s->owner == owner && !s->done && !s->invokeName.empty() &&
               (name.empty() || s->invokeName == name);
    });
}

void RoutineScheduler::StopAll() {
    for (auto& s : routines_)
        Stop(*s);
    routines_.clear();
    perOwner_.clear();
}

size_t RoutineScheduler::runningCount() const {
    // Finished routines stay listed until the next Step, so the list's size would count too many.
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

} // namespace platform

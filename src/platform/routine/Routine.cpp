/*
 * Turns each co_await in a routine into a record of what it waits for, written to the shared
 * RoutineState. The awaiter then just suspends; the scheduler reads the record in its steps and
 * resumes the coroutine once the wait is over. A Routine owns the coroutine frame until Release
 * hands the state to the scheduler, which destroys the frame from then on.
 */
#include "platform/routine/Routine.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include <exception>

namespace platform {

namespace {
void BeginWait(RoutineState& s, RoutineState::Wait w) {
    s.wait = w;
    // Ready compares this with the current frame, so even a wait of 0 seconds lasts until a later
    // one.
    s.waitFrame = Clock::Current().frameCount();
}
} // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("exception in a routine: ") + e.what());
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
    state->stopRequested = true;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    BeginWait(*state, RoutineState::Wait::Scaled);
    // The deadline is absolute: at tick 5000, a wait worth 300 ticks is due from tick 5300.
    state->until = Clock::Current().timeTicks() + SecondsToTicks(w.seconds);
    return {state.get()};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    BeginWait(*state, RoutineState::Wait::Realtime);
    state->until = Clock::Current().unscaledTimeTicks() + SecondsToTicks(w.seconds);
    return {state.get()};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForNextFrame) {
    BeginWait(*state, RoutineState::Wait::Frame);
    return {state.get()};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    BeginWait(*state, RoutineState::Wait::Until);
    state->condition = std::move(w.condition);
    return {state.get()};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    BeginWait(*state, RoutineState::Wait::While);
    state->condition = std::move(w.condition);
    return {state.get()};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    BeginWait(*state, RoutineState::Wait::Other);
    // Sharing the state keeps its done flag readable after the scheduler has dropped the other
    // routine. An empty handle gives null, which counts as finished.
    state->other = other.state();
    return {state.get()};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        this->~Routine();
        state_ = std::move(o.state_);
    }
    return *this;
}

// Release and moving leave state_ null, so the former holder does not destroy the frame as well.
Routine::~Routine() {
    // A routine that was never started is destroyed with its object.
    if (state_ && state_->handle) {
        state_->handle.destroy();
        state_->handle = {};
        state_->done = true;
    }
}

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->done;
}

void RoutineHandle::Stop() {
    if (state_) RoutineScheduler::Stop(*state_);
}

} // namespace platform

#pragma once
#include "platform/core/Forward.h"
#include "platform/core/ObjectLife.h"
#include "platform/routine/Coroutine.h"
#include "platform/routine/Forward.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Component;

// Waits a routine can co_await. Scaled waits stand still while the time scale is 0; a wait of 0 or less
// resumes on the next frame, as does WaitForNextFrame.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// What a running routine is waiting for, and who owns it; shared by the scheduler, handles and the coroutine.
struct RoutineState {
    enum class Wait { None, Frame, Scaled, Realtime, Until, While, Other };
    coro::coroutine_handle<> handle;
    Wait wait = Wait::None;
    int64_t until = 0; // clock ticks
    int64_t waitFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    Component* owner = nullptr;
    LifeHandle ownerLife;
    bool survivesDeactivation = false; // delayed calls go on while their object is inactive
    std::string invokeName;            // the operation of a delayed call
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// The return type of a routine (a C++20 coroutine). Create one by calling a coroutine function and hand it to
// Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() {
            state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            RoutineState* s;
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitForNextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(const RoutineHandle& other);
    };

    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // For the scheduler: takes the coroutine over.
    std::shared_ptr<RoutineState> Release() { return std::move(state_); }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// A handle to a started routine. Stopping a finished or empty handle does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

} // namespace platform

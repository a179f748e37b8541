/*
 * Answers a component's questions through the object that owns it and that object's scene, and
 * turns named functions into calls that can wait. ExposeOperation registers a name, Invoke wraps
 * it in a small coroutine held by the scene's scheduler, and CallOperation runs it once the wait
 * is over. The owner pointer is followed unchecked, so these methods need a component already
 * attached to an object.
 */
#include "platform/scene/Component.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace platform {

Component::~Component() {
    // Destroyed components left their lists already; this covers one freed without that (a failed build).
    for (int i = 0; i < kMaxEnrolments; ++i)
        if (lists_[i]) lists_[i]->Leave(*this, member(i));
}

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->CompareTag(t);
}

const Clock& Component::time() const {
    return owner_->scene().clock();
}
float Component::deltaTime() const {
    return owner_->scene().clock().deltaTime();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored either way, but the scene is told only about living components.
    if (IsAlive()) owner_->scene().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_->activeInHierarchy();
}

void Component::ExposeOperation(std::string name, std::function<void()> op) {
    if (!operations_) operations_ = std::make_unique<std::vector<Operation>>();
    // Names stay unique: exposing one again replaces its function in place.
    for (auto& o : *operations_)
        if (o.name == name) {
            o.fn = std::move(op);
            return;
        }
    operations_->push_back({std::move(name), std::move(op)});
}

bool Component::HasOperation(std::string_view name) const {
    return operations_ && std::any_of(operations_->begin(), operations_->end(),
                                      [&](const Operation& o) { return o.name == name; });
}

bool Component::CallOperation(std::string_view name) {
    if (operations_)
        for (auto& o : *operations_)
            if (o.name == name) {
                auto fn = o.fn; // the operation may expose or replace operations
                fn();
                return true;
            }
    Log::Warning("'" + owner_->name() + "' has no operation named '" + std::string(name) + "'");
    return false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !owner_->activeInHierarchy()) {
        Log::Warning("a routine cannot start on '" + owner_->name() + "': the object is inactive");
        return RoutineHandle();
    }
    return scene().routines().Start(this, life(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    scene().routines().StopOwned(this, true);
}

namespace {
// The coroutine holds its own copy of the name, since a view could dangle during the wait. The
// operation is looked up only afterwards, so one replaced meanwhile runs in its new form.
Routine InvokeAfter(Component* c, std::string name, float delay) {
    co_await WaitForSeconds{delay};
    c->CallOperation(name);
}
// With delay 2 and interval 0.5 the calls fall due at about 2, 2.5 and 3 seconds; each wait begins
// after the previous call returns.
Routine InvokeEvery(Component* c, std::string name, float delay, float interval) {
    co_await WaitForSeconds{delay};
    for (;;) {
        c->CallOperation(name);
        co_await WaitForSeconds{interval};
    }
}
Routine CallAfter(std::function<void()> fn, float delay, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{delay};
    else
        co_await WaitForSeconds{delay};
    fn();
}
} // namespace

// Going straight to the scheduler skips StartRoutine's activity check, so an inactive object can
// schedule too.
void Component::Invoke(std::string_view operation, float delay) {
    std::string name(operation);
    scene().routines().Start(this, life(), InvokeAfter(this, name, delay), true, name);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float interval) {
    std::string name(operation);
    scene().routines().Start(this, life(), InvokeEvery(this, name, delay, interval), true, name);
}

void Component::CancelInvoke() {
    scene().routines().StopInvokes(this, {});
}
void Component::CancelInvoke(std::string_view operation) {
    // The scheduler takes an empty name as all delayed calls, so here it must cancel nothing.
    if (!operation.empty()) scene().routines().StopInvokes(this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
    return !operation.empty() && scene().routines().IsInvoking(this, operation);
}
bool Component::IsInvoking() const {
    return scene().routines().IsInvoking(this, {});
}

// Unlike Invoke, this is refused on an inactive object, because it goes through StartRoutine.
RoutineHandle Component::CallDelayed(std::function<void()> fn, float delay, bool realtime) {
    return StartRoutine(CallAfter(std::move(fn), delay, realtime));
}

} // namespace platform

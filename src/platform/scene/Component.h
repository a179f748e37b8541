#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Scene;
class StateHasher;
class Transform;
class Clock;
class ComponentList;

// A piece of behaviour or state attached to a scene object. Lifecycle (see the frame order):
// Awake and OnEnable when created (or first activated), Start before its first update, OnDisable when
// disabled or deactivated, OnDestroy when destroyed.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an active object.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // The frame's time of this component's engine: time().deltaTime(), time().time(), time().frameCount().
    const Clock& time() const;
    // Scaled seconds of this frame (of this fixed step inside FixedUpdate).
    float deltaTime() const;

    template <class T>
    T* GetComponent() const;

    // Named operations, called by animation events and delayed calls.
    void ExposeOperation(std::string name, std::function<void()> op);
    bool HasOperation(std::string_view name) const;
    // Runs the named operation; false (and a warning) when there is none.
    bool CallOperation(std::string_view name);

    // Routines: run synchronously to their first wait, then resume in the frame's routine step.
    // They stop when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls of a named operation, in scaled time; they survive deactivation, not destruction.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;
    // A delayed call of a function (scaled seconds, or real seconds when realtime).
    RoutineHandle CallDelayed(std::function<void()> fn, float delay, bool realtime = false);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Adds this component's own state (health, targets, timers) to the run's state hash, so determinism
    // tests and hash samples see it diverge; nothing by default.
    virtual void AddToStateHash(StateHasher& /*hash*/) const {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    // The lists of the scene's frame steps it is enrolled in (see Scene::Enrol); bit i of members_ says
    // whether it is in lists_[i] now.
    static constexpr int kMaxEnrolments = 3;
    SceneObject* owner_ = nullptr;
    ComponentList* lists_[kMaxEnrolments] = {};
    uint8_t members_ = 0;
    uint8_t hooks_ = 0; // the per-frame hooks its type has its own of (a Behaviour's; see Scene)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool startQueued_ = false; // in the scene's list of components waiting for Start
    struct Operation {
        std::string name;
        std::function<void()> fn;
    };
    std::unique_ptr<std::vector<Operation>> operations_; // made by the first ExposeOperation
    bool member(int i) const { return (members_ >> i) & 1u; }
    void SetMember(int i, bool on) {
        members_ = static_cast<uint8_t>(on ? members_ | (1u << i) : members_ & ~(1u << i));
    }
};

} // namespace platform

#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
} // namespace platform

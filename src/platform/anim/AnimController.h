#pragma once
#include "platform/anim/AnimControllerDefinition.h"
#include "platform/core/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Runs an animation state machine for one object: its own parameter values, current state and clip time
// over a shared definition. The AnimationSystem updates it each frame with the scaled delta; Update(dt)
// advances it by hand.
//
// One update:
//  1. Transitions are checked, the any-state ones first, then the current state's in authored order. The
//     first whose conditions all hold and whose exitTime (if any) the current normalizedTime has reached is
//     taken: the triggers among its conditions are cleared, and its target state starts at time 0 and gets
//     this update's whole advance. At most one transition is taken per update, so an exit time is seen at
//     the first update after it is reached. An any-state transition into the current state needs
//     canTransitionToSelf. A trigger no transition takes stays set.
//  2. The current state advances by dt × clip speed and raises every event whose time lies in the span
//     (before, after]. The first advance after entering a state also includes its start time, so events at
//     time 0 of a new state are raised on its first advance (an update with dt 0 is no advance). A looping
//     clip raises its events once per loop crossed, however many loops one update spans (up to 10000); a
//     non-looping clip holds at its end and raises nothing more.
//  3. The current clip's property tracks are applied at its time.
// An event calls the operation of that name on every enabled component of this object that exposes it, in
// component order (a warning, once per name, when none does). An event that changes the state (Play,
// Rebind, a new definition) or disables, deactivates or destroys the controller drops the rest of the span.
// A disabled controller, or one on an inactive object, does nothing on update; its setters still work.
class AnimController : public Component {
public:
    // Loads data/anim/NAME.json (cached per scene) and rebinds; throws DataError on a faulty file.
    void SetController(const std::string& name);
    void SetDefinition(std::shared_ptr<const AnimControllerDefinition> definition);
    const std::shared_ptr<const AnimControllerDefinition>& definition() const { return definition_; }

    // Unknown names (or a parameter of another type) give a warning once per name and change nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Back to the default state at time 0 with every parameter at its default.
    void Rebind();
    void Update(float dt);
    // Jumps to a state at a normalized time (loops count for looping clips), without a transition.
    void Play(std::string_view state, float normalizedTime = 0);

    // Empty while there is no definition.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const;
    // Clip time over clip length; counts completed loops for a looping clip, holds at 1 at a
    // non-looping clip's end.
    float normalizedTime() const;

    // The operations of the definition's events that no component of this object exposes. The controller
    // checks at its start (and when given a definition after it): a missing receiver is logged as an
    // error naming the file and the operations, and the controller is disabled. So receivers expose their
    // operations when made or in Awake, not in Start.
    std::vector<std::string> MissingReceivers() const;

    void Awake() override;
    void Start() override;

private:
    using Def = AnimControllerDefinition;
    struct Value {
        int i = 0; // bool, trigger, int
        float f = 0;
    };
    int Lookup(std::string_view name, Def::ParameterType type) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    void Register();
    void Enter(int state, float normalizedTime);
    bool Holds(const Def::Transition& t) const;
    bool TakeTransition();
    bool Advance(Ticks amount);
    void AddLoops(Ticks loops);
    bool RaiseSpan(const Def::Clip& clip, Ticks from, Ticks to, bool includeFrom);
    bool Raise(const std::string& operation);
    void ApplyTracks();
    void CheckReceivers();

    std::shared_ptr<const Def> definition_;
    std::vector<Value> values_;
    int state_ = -1;
    Ticks time_ = 0;          // clip time within the current loop, 0 to clip length
    double carry_ = 0;        // clip time of the speed's fraction of a tick, not yet counted
    int loops_ = 0;           // loops completed in the current state
    bool advanced_ = false;   // the current state has advanced since it was entered
    uint64_t generation_ = 0; // counts state changes, so an event can tell that it made one
    bool updating_ = false;
    bool registered_ = false;
    bool tracksResolved_ = false;
    std::vector<Ref<SceneObject>> trackTargets_;
    mutable std::vector<std::string> warned_;
};

} // namespace platform

/*
 * Plays clips as a state machine: parameters set by name decide which transition Update takes,
 * then the current clip advances in whole ticks, raises the events it passes and writes its tracks
 * to transforms. SetDefinition resets the parameters and enters the default state through Enter,
 * which also serves Play and transitions. Events call operations on the object's components, and
 * these may change the state, swap the definition or destroy the controller in the middle of an
 * update. The generation counter and the life token let Raise notice this, and its false result
 * ends the advance.
 */
#include "platform/anim/AnimController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Loops of one update beyond this raise no events (a guard against a huge by-hand advance of a tiny clip).
constexpr int kMaxLoopsPerUpdate = 10000;
// Clip times in ticks (at least one for a length), so loops, events and exit times compare exactly.
Ticks LengthTicks(const AnimControllerDefinition::Clip& clip) {
    // The minimum of one tick matters because the length is used as a divisor, which a clip of
    // zero length would otherwise make 0.
    return std::max<Ticks>(SecondsToTicks(clip.length), 1);
}
// A count of ticks from a product of large factors (a huge speed or exit time): rounded, and clamped
// where the cast to an integer would overflow. NaN counts 0.
constexpr double kMaxClampedTicks = 4e18; // below 2^62, so sums of two stay in range
Ticks ClampedTicks(double t) {
    // Written as a negated comparison so that NaN is caught along with zero and negative amounts;
    // a negative speed therefore does not move the clip.
    if (!(t > 0)) return 0;
    return t >= kMaxClampedTicks ? static_cast<Ticks>(kMaxClampedTicks) : std::llround(t);
}

const char* TypeName(AnimControllerDefinition::ParameterType t) {
    switch (t) {
    case AnimControllerDefinition::ParameterType::Bool:
        return "bool";
    case AnimControllerDefinition::ParameterType::Int:
        return "int";
    case AnimControllerDefinition::ParameterType::Float:
        return "float";
    case AnimControllerDefinition::ParameterType::Trigger:
        return "trigger";
    }
    return "";
}
} // namespace

void AnimController::Awake() {
    Register();
}

void AnimController::Start() {
    CheckReceivers();
}

void AnimController::Register() {
    // Both Awake and SetDefinition come through here, in either order, so the flag keeps the
    // controller from being registered twice.
    if (registered_) return;
    registered_ = true;
    scene().GetSystem<AnimationSystem>().Register(*this);
}

void AnimController::SetController(const std::string& name) {
    SetDefinition(scene().GetSystem<AnimationSystem>().Definition(name));
}

void AnimController::SetDefinition(std::shared_ptr<const AnimControllerDefinition> definition) {
    definition_ = std::move(definition);
    // Without a state index the controller stays idle if the new definition is null, since Rebind
    // then returns early. Forgetting the warnings lets the new definition report its own problems.
    state_ = -1;
    warned_.clear();
    Register();
    Rebind();
    // Before start the object may still be getting its components; Start checks then.
    if (started()) CheckReceivers();
}

void AnimController::Rebind() {
    if (!definition_) return;
    const auto& params = definition_->parameters();
    // Each parameter goes back to its default, which also drops triggers still waiting. Bools,
    // ints and triggers live in the integer field, floats in the other.
    values_.assign(params.size(), Value{});
    for (size_t i = 0; i < params.size(); ++i) {
        values_[i].i = params[i].defaultInt;
        values_[i].f = params[i].defaultFloat;
    }
    Enter(definition_->defaultState(), 0);
}

// Splits a normalized start time into loops and ticks. On a looping clip of 40 ticks, 2.25 becomes
// 2 loops and tick 10; a clip that does not loop clamps it to 1 and starts at its end.
void AnimController::Enter(int state, float normalizedTime) {
    state_ = state;
    const Def::Clip& clip = definition_->states()[static_cast<size_t>(state)].clip;
    const Ticks length = LengthTicks(clip);
    double nt = normalizedTime > 0 ? static_cast<double>(normalizedTime) : 0.0; // NaN starts at 0
    if (clip.loop) {
        // Beyond an int's loops the count saturates; infinity is every loop done, at a loop's start.
        double whole = std::floor(nt);
        loops_ = whole < static_cast<double>(std::numeric_limits<int>::max())
                     ? static_cast<int>(whole)
                     : std::numeric_limits<int>::max();
        time_ = std::isfinite(nt) ? std::llround((nt - whole) * static_cast<double>(length)) : 0;
        // Rounding can land on the length itself: 0.999 of 40 ticks rounds to 40, which is stored
        // as tick 0 of the next loop so that the time stays below the length.
        if (time_ >= length) {
            time_ = 0;
            AddLoops(1);
        }
    } else {
        loops_ = 0;
        time_ = std::llround(std::min(nt, 1.0) * static_cast<double>(length));
    }
    carry_ = 0;
    // Marks the start position as not yet played, so the first Advance also raises events lying
    // exactly on it.
    advanced_ = false;
    tracksResolved_ = false;
    // Entering a state changes the generation even if it is the same state again; Raise compares
    // it to learn that an event moved the controller.
    ++generation_;
}

void AnimController::WarnOnce(const std::string& key, const std::string& message) const {
    // Keys carry a prefix for their kind, so a state and a parameter of the same name do not
    // silence each other.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    std::string owner = IsAlive() ? sceneObject().name() : name();
    std::string file = definition_ ? " (" + definition_->name() + ")" : "";
    Log::Warning("AnimController on '" + owner + "'" + file + ": " + message);
}

// Gives -1 for an unknown name and for a wrong type alike, so setters do nothing and getters
// return false or 0. Both cases share a key, so one warning per name is logged until the
// definition changes.
int AnimController::Lookup(std::string_view name, Def::ParameterType type) const {
    std::string n(name);
    int index = definition_ ? definition_->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce("parameter:" + n, "no parameter named '" + n + "'");
        return -1;
    }
    Def::ParameterType actual = definition_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        WarnOnce("parameter:" + n,
                 "parameter '" + n + "' is of type " + TypeName(actual) + ", not " + TypeName(type));
        return -1;
    }
    return index;
}

void AnimController::SetBool(std::string_view name, bool value) {
    int i = Lookup(name, Def::ParameterType::Bool);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value ? 1 : 0;
}
bool AnimController::GetBool(std::string_view name) const {
    int i = Lookup(name, Def::ParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].i != 0;
}
void AnimController::SetInteger(std::string_view name, int value) {
    int i = Lookup(name, Def::ParameterType::Int);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}
int AnimController::GetInteger(std::string_view name) const {
    int i = Lookup(name, Def::ParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void AnimController::SetFloat(std::string_view name, float value) {
    int i = Lookup(name, Def::ParameterType::Float);
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}
float AnimController::GetFloat(std::string_view name) const {
    int i = Lookup(name, Def::ParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void AnimController::SetTrigger(std::string_view name) {
    int i = Lookup(name, Def::ParameterType::Trigger);
    // The trigger stays set across updates until a transition that tests it is taken, ResetTrigger
    // clears it or Rebind restores the defaults.
    if (i >= 0) values_[static_cast<size_t>(i)].i = 1;
}
void AnimController::ResetTrigger(std::string_view name) {
    int i = Lookup(name, Def::ParameterType::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)].i = 0;
}
bool AnimController::IsTriggerSet(std::string_view name) const {
    int i = Lookup(name, Def::ParameterType::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].i != 0;
}

// Jumps at once, without checking transitions and without touching parameters. An unknown name
// leaves the current state running.
void AnimController::Play(std::string_view state, float normalizedTime) {
    int s = definition_ ? definition_->FindState(state) : -1;
    if (s < 0) {
        WarnOnce("state:" + std::string(state), "no state named '" + std::string(state) + "'");
        return;
    }
    Enter(s, normalizedTime);
}

const std::string& AnimController::currentStateName() const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string none;
    return definition_ && state_ >= 0 ? definition_->states()[static_cast<size_t>(state_)].name : none;
}

bool AnimController::IsInState(std::string_view state) const {
    return definition_ && state_ >= 0 && currentStateName() == state;
}

float AnimController::normalizedTime() const {
    if (!definition_ || state_ < 0) return 0;
    const Def::Clip& clip = definition_->states()[static_cast<size_t>(state_)].clip;
    // The reverse of the split in Enter: 2 loops and tick 10 of 40 give 2.25.
    return static_cast<float>(loops_ + static_cast<double>(time_) / static_cast<double>(LengthTicks(clip)));
}

// Tells whether the exit time, if there is one, has been reached and all conditions hold. With
// neither, the transition is taken at the first check.
bool AnimController::Holds(const Def::Transition& t) const {
    if (t.hasExitTime) {
        const Ticks length = LengthTicks(definition_->states()[static_cast<size_t>(state_)].clip);
        // An exit beyond the range of ticks is reached only by a time that passes the range too (many loops
        // of a long clip), which counts as the range's end.
        double exitTicks = static_cast<double>(t.exitTime) * static_cast<double>(length);
        Ticks exit =
            exitTicks >= kMaxClampedTicks ? std::numeric_limits<Ticks>::max() : ClampedTicks(exitTicks);
        // Exit times count from the state's start across loops: exit time 1.5 on 40 ticks is tick
        // 60, met at loop 1, tick 20. Dividing before multiplying tests for overflow without
        // causing it.
        Ticks at = loops_ >= (std::numeric_limits<Ticks>::max() - time_) / length
                       ? std::numeric_limits<Ticks>::max()
                       : static_cast<Ticks>(loops_) * length + time_;
        if (at < exit) return false;
    }
    for (const Def::Condition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        Def::ParameterType type = definition_->parameters()[static_cast<size_t>(c.parameter)].type;
        // Greater and Less thus work on ints and floats alike, while the equality modes compare
        // the integer field.
        float number = type == Def::ParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case Def::ConditionMode::If:
            ok = v.i != 0;
            break;
        case Def::ConditionMode::IfNot:
            ok = v.i == 0;
            break;
        case Def::ConditionMode::Equals:
            ok = v.i == c.intThreshold;
            break;
        case Def::ConditionMode::NotEqual:
            ok = v.i != c.intThreshold;
            break;
        case Def::ConditionMode::Greater:
            ok = number > c.threshold;
            break;
        case Def::ConditionMode::Less:
            ok = number < c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per call. Those from any state are tried before the current state's
// own, each group in list order, and the first that holds wins.
bool AnimController::TakeTransition() {
    const auto& all = definition_->transitions();
    auto take = [&](const Def::Transition& t) {
        // Only triggers tested by the taken transition are used up; others stay set for a later
        // update.
        for (const Def::Condition& c : t.conditions)
            if (definition_->parameters()[static_cast<size_t>(c.parameter)].type ==
                Def::ParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)].i = 0;
        Enter(t.to, 0);
    };
    for (int index : definition_->anyStateTransitions()) {
        const Def::Transition& t = all[static_cast<size_t>(index)];
        // Without this check a condition that stays true would restart the state at each update.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            take(t);
            return true;
        }
    }
    for (int index : definition_->states()[static_cast<size_t>(state_)].transitions) {
        const Def::Transition& t = all[static_cast<size_t>(index)];
        if (Holds(t)) {
            take(t);
            return true;
        }
    }
    return false;
}

void AnimController::Update(float dt) {
    // The updating flag turns away a nested call, such as one made by an event's operation while
    // the clip is advancing.
    if (!definition_ || state_ < 0 || updating_ || !isActiveAndEnabled()) return;
    // Events may replace the definition or destroy this component; keep what the update walks on.
    auto keep = definition_;
    auto life = this->life();
    updating_ = true;
    // Transitions come before the advance, so a newly entered clip already receives this update's
    // time.
    TakeTransition();
    // The clip advances by whole ticks; a speed's fraction of a tick is carried to the next update.
    double amount = static_cast<double>(SecondsToTicks(std::max(dt, 0.0f))) *
                        static_cast<double>(definition_->states()[static_cast<size_t>(state_)].clip.speed) +
                    carry_;
    // With one tick per update at speed 0.4, the amounts 0.4, 0.8, 0.2, 0.6 and 0 round to 0, 1,
    // 0, 1 and 0: two ticks in five updates, as the speed asks. The carry may be negative after
    // rounding up.
    Ticks whole = ClampedTicks(amount);
    // A difference of a tick or more comes from clamping and is dropped. The carry is stored
    // before Advance, so an event that enters another state can still reset it to 0.
    carry_ = std::fabs(amount - static_cast<double>(whole)) < 1 ? amount - static_cast<double>(whole) : 0.0;
    if (whole > 0) Advance(whole);
    // An event may have destroyed the controller, so no member may be touched before this check.
    if (!life->alive) return;
    updating_ = false;
    // Tracks are written after the events, so they show the state that the events left behind.
    if (isActiveAndEnabled()) ApplyTracks();
}

void AnimController::AddLoops(Ticks loops) {
    // A huge advance by hand saturates the count instead of overflowing it.
    loops_ = static_cast<int>(std::min<Ticks>(loops_ + loops, std::numeric_limits<int>::max()));
}

// Moves the clip and raises the events passed on the way. Returns false when an event cut the
// advance short, in which case the position belongs to whatever the event set up.
bool AnimController::Advance(Ticks amount) {
    const Def::Clip& clip = definition_->states()[static_cast<size_t>(state_)].clip;
    const Ticks length = LengthTicks(clip);
    bool includeFrom = !advanced_;
    advanced_ = true;
    if (!clip.loop) {
        Ticks from = time_;
        time_ = std::min(from + amount, length);
        // A finished clip does not raise its last events again. The exception is a state entered
        // at its end, whose end events are raised once.
        if (time_ <= from && !includeFrom) return true; // held at the end
        return RaiseSpan(clip, from, time_, includeFrom);
    }
    // With no events to raise, division replaces the loop: from tick 30 of 40, an advance of 95
    // reaches 125, which is 3 loops and tick 5.
    if (clip.events.empty()) {
        Ticks t = time_ + amount;
        AddLoops(t / length);
        time_ = t % length;
        return true;
    }
    Ticks remaining = amount;
    for (int loop = 0;; ++loop) {
        Ticks from = time_;
        Ticks toEnd = length - from;
        if (remaining < toEnd) {
            time_ = from + remaining;
            return RaiseSpan(clip, from, time_, includeFrom);
        }
        remaining -= toEnd;
        // Position and loop count move on before the events are raised, so an event that enters
        // another state is not overwritten afterwards.
        time_ = 0;
        AddLoops(1);
        if (!RaiseSpan(clip, from, length, includeFrom)) return false;
        // The next loop's start is reached: its time-0 events belong to this span.
        includeFrom = true;
        // The clip stopped exactly on the loop's end. Its time-0 events are raised now, and the
        // next update leaves its own start out, so they are not raised twice.
        if (remaining <= 0) return RaiseSpan(clip, 0, 0, true);
        if (loop >= kMaxLoopsPerUpdate) {
            // Past the limit the rest of the time still counts toward loops and position, but
            // raises nothing.
            AddLoops(remaining / length);
            time_ = remaining % length;
            return true;
        }
    }
}

// Covers the span after from up to and including to, so adjoining spans do not share an event.
// From 10 to 20, an event at 20 is raised and one at 10 only with includeFrom.
bool AnimController::RaiseSpan(const Def::Clip& clip, Ticks from, Ticks to, bool includeFrom) {
    for (const Def::Event& e : clip.events) {
        Ticks at = SecondsToTicks(e.time);
        // Stopping here relies on the clip's events being in ascending order of time.
        if (at > to) break;
        if (at < from || (at == from && !includeFrom)) continue;
        if (!Raise(e.operation)) return false;
    }
    return true;
}

bool AnimController::Raise(const std::string& operation) {
    uint64_t generation = generation_;
    auto life = this->life();
    bool exposed = false;
    std::vector<Ref<Component>> targets;
    // Receivers are collected before any is called, because an operation may change the component
    // list. A disabled component that exposes the operation prevents the warning but is not
    // called.
    for (const auto& c : sceneObject().components())
        if (c->IsAlive() && c->HasOperation(operation)) {
            exposed = true;
            if (c->enabled()) targets.emplace_back(c.get());
        }
    if (!exposed) {
        WarnOnce("operation:" + operation, "no component exposes the event's operation '" + operation + "'");
        return true;
    }
    for (auto& target : targets) {
        // An earlier receiver may have disabled this one.
        if (Component* c = target.Get(); c && c->enabled()) c->CallOperation(operation);
        // Checked after each call, since the operation may have destroyed this controller.
        if (!life->alive) return false;
    }
    // False after a state change or a disable, which stops the remaining events of the old clip;
    // the other receivers of this event were still called.
    return generation == generation_ && isActiveAndEnabled();
}

// Looks through the clips of all states, not just the current one, and names each operation once.
// Disabled components count as receivers here too.
std::vector<std::string> AnimController::MissingReceivers() const {
    std::vector<std::string> missing;
    if (!definition_ || !IsAlive()) return missing;
    for (const Def::State& s : definition_->states())
        for (const Def::Event& e : s.clip.events) {
            if (std::find(missing.begin(), missing.end(), e.operation) != missing.end()) continue;
            bool found = false;
            for (const auto& c : sceneObject().components())
                found = found || (c->IsAlive() && c->HasOperation(e.operation));
            if (!found) missing.push_back(e.operation);
        }
    return missing;
}

void AnimController::CheckReceivers() {
    std::vector<std::string> missing = MissingReceivers();
    if (missing.empty()) return;
    std::string names;
    for (const std::string& m : missing)
        names += (names.empty() ? "'" : ", '") + m + "'";
    Log::Error("AnimController on '" + sceneObject().name() + "' (" + definition_->name() +
               "): no component of the object exposes the event operations " + names +
               " (a misspelt event or a missing component); the controller is disabled");
    // Update returns early for a disabled controller, so none of its clips play until it is
    // enabled again.
    SetEnabled(false);
}

void AnimController::ApplyTracks() {
    const Def::Clip& clip = definition_->states()[static_cast<size_t>(state_)].clip;
    if (clip.tracks.empty()) return;
    // Paths are looked up once per entered state, because Enter clears the flag. Objects renamed
    // or added under this one later are not picked up until then.
    if (!tracksResolved_) {
        tracksResolved_ = true;
        trackTargets_.clear();
        for (const Def::Track& track : clip.tracks) {
            // An empty path means the controller's own object.
            if (track.path.empty()) {
                trackTargets_.emplace_back(sceneObject());
                continue;
            }
            Transform* found = transform().Find(track.path);
            if (!found) WarnOnce("path:" + track.path, "no descendant at '" + track.path + "' for a track");
            // A path that was not found still gets a null entry, which keeps the targets aligned
            // with the clip's tracks by index.
            trackTargets_.emplace_back(found ? &found->sceneObject() : nullptr);
        }
    }
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        SceneObject* target = trackTargets_[i].Get();
        if (!target) continue;
        const Def::Track& track = clip.tracks[i];
        Transform& tf = target->transform();
        float v = track.curve.Evaluate(static_cast<float>(TicksToSeconds(time_)));
        switch (track.channel) {
        case Def::Channel::LocalPosition: {
            // One track drives one axis, so the vector is read back and the other two components
            // are kept; tracks for x and y of the same object combine this way.
            Vector3 p = tf.localPosition();
            p[track.axis] = v;
            tf.SetLocalPosition(p);
            break;
        }
        case Def::Channel::LocalEulerAngles: {
            Vector3 e = tf.localEulerAngles();
            e[track.axis] = v;
            tf.SetLocalEulerAngles(e);
            break;
        }
        case Def::Channel::LocalScale: {
            Vector3 s = tf.localScale();
            s[track.axis] = v;
            tf.SetLocalScale(s);
            break;
        }
        }
    }
}

} // namespace platform

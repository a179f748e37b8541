/*
 * Turns the JSON description of an animation state machine into a definition that callers can only
 * read, throwing DataError at the first fault found. Parse works in a fixed order: parameters,
 * then states with their clips, then the default state, then transitions. Conditions name
 * parameters and transitions name states, and those names become indices as they are read, so the
 * targets must already be stored. The helpers each check one kind of node and either return a
 * finished value or throw, so a half-built definition does not reach a caller.
 */
#include "platform/anim/AnimControllerDefinition.h"
#include "platform/core/DataFile.h"
#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {
using Def = AnimControllerDefinition;

// Must not return: value-returning helpers such as ParameterTypeOf and StateRef rely on it to end
// their failing branches. The field part of the message is left out when the node has no path.
[[noreturn]] void Fault(const DataNode& node, const std::string& what) {
    throw DataError(node.file() + (node.path().empty() ? "" : ": field '" + node.path() + "'") + ": " + what);
}

// Rejects members outside the allowed set, so a misspelt field is named instead of ignored.
void OnlyFields(const DataNode& node, std::initializer_list<std::string_view> allowed) {
    for (const std::string& key : node.Keys())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fault(node, "unknown field '" + key + "'");
}

// A controller's lists are bounded by what one controller can use; every one is walked each frame.
constexpr size_t kMaxParameters = 64, kMaxStates = 64, kMaxTransitions = 256, kMaxConditions = 16,
                 kMaxTracks = 64, kMaxEvents = 64;

// Applies the cap before the caller walks the list, so the limit is checked ahead of parsing any
// entry.
DataNode List(const DataNode& node, std::string_view key, size_t max) {
    DataNode list = node[key];
    list.SizeAtMost(max);
    return list;
}

std::string Name(const DataNode& node) {
    DataNode n = node["name"];
    std::string s = n.String();
    if (s.empty()) Fault(n, "the name is empty");
    return s;
}

Def::ParameterType ParameterTypeOf(const DataNode& node) {
    std::string t = node.String();
    if (t == "bool") return Def::ParameterType::Bool;
    if (t == "int") return Def::ParameterType::Int;
    if (t == "float") return Def::ParameterType::Float;
    if (t == "trigger") return Def::ParameterType::Trigger;
    Fault(node, "unknown type '" + t + "' (expected bool, int, float or trigger)");
}

// The type is read before the default because it decides how the default is read and which field
// holds it; the other default field keeps its 0.
Def::Parameter ParameterOf(const DataNode& node) {
    OnlyFields(node, {"name", "type", "default"});
    Def::Parameter p;
    p.name = Name(node);
    p.type = ParameterTypeOf(node["type"]);
    // An absent default leaves the initial zeros, which means false for a bool. This return also
    // lets a trigger through, so the trigger case below is reached only when a default was
    // written.
    if (!node.Has("default")) return p;
    DataNode d = node["default"];
    switch (p.type) {
    case Def::ParameterType::Bool:
        p.defaultInt = d.Bool() ? 1 : 0;
        break;
    case Def::ParameterType::Int:
        p.defaultInt = d.Int();
        break;
    case Def::ParameterType::Float:
        p.defaultFloat = d.Float();
        break;
    case Def::ParameterType::Trigger:
        Fault(d, "a trigger has no default");
    }
    return p;
}

Def::Track TrackOf(const DataNode& node) {
    OnlyFields(node, {"path", "property", "curve"});
    Def::Track t;
    t.path = node.String("path", "");
    DataNode prop = node["property"];
    std::string p = prop.String();
    // Splits at the last dot: "localScale.y" gives channel "localScale" and axis "y", stored as 1.
    // A bare "localScale" passes the channel test and fails the axis test, which gives the more
    // precise message.
    size_t dot = p.rfind('.');
    std::string channel = dot == std::string::npos ? p : p.substr(0, dot);
    std::string axis = dot == std::string::npos ? "" : p.substr(dot + 1);
    if (channel == "localPosition")
        t.channel = Def::Channel::LocalPosition;
    else if (channel == "localEulerAngles")
        t.channel = Def::Channel::LocalEulerAngles;
    else if (channel == "localScale")
        t.channel = Def::Channel::LocalScale;
    else
        Fault(prop, "unknown property '" + p +
                        "' (expected localPosition, localEulerAngles or localScale "
                        "with .x, .y or .z)");
    if (axis == "x")
        t.axis = 0;
    else if (axis == "y")
        t.axis = 1;
    else if (axis == "z")
        t.axis = 2;
    else
        Fault(prop, "property '" + p + "' needs a component .x, .y or .z");
    t.curve = AnimationCurve::FromData(node["curve"]);
    return t;
}

// The length is settled first because event times are checked against it.
Def::Clip ClipOf(const DataNode& node) {
    OnlyFields(node, {"length", "loop", "speed", "events", "tracks"});
    Def::Clip c;
    DataNode length = node["length"];
    c.length = length.Float();
    // Written as a negated comparison so that NaN is refused as well; "length <= 0" would let it
    // pass.
    if (!(c.length > 0)) Fault(length, "the length must be above 0");
    c.loop = node.Bool("loop", false);
    c.speed = node.Float("speed", 1);
    // A speed of 0 is accepted. The default of 1 passes, so a failure here means the field is
    // present and can be named in the message.
    if (!(c.speed >= 0)) Fault(node["speed"], "the speed must not be negative");
    if (node.Has("events")) {
        DataNode events = List(node, "events", kMaxEvents);
        for (size_t i = 0; i < events.Size(); ++i) {
            DataNode e = events[i];
            OnlyFields(e, {"time", "operation"});
            DataNode time = e["time"];
            Def::Event ev{time.Float(), e["operation"].String()};
            // Both ends are allowed: in a clip of length 1, events at 0 and at 1 are accepted and
            // one at 1.5 is refused.
            if (ev.time < 0 || ev.time > c.length)
                Fault(time,
                      "the event time must lie within the clip (0 to " + std::to_string(c.length) + ")");
            if (ev.operation.empty()) Fault(e["operation"], "the operation name is empty");
            c.events.push_back(std::move(ev));
        }
        // Sorting must be stable so that events at the same time keep their authored order: A at
        // 0.5, B at 0.2, C at 0.5 become B, A, C.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const Def::Event& a, const Def::Event& b) { return a.time < b.time; });
    }
    if (node.Has("tracks")) {
        DataNode tracks = List(node, "tracks", kMaxTracks);
        for (size_t i = 0; i < tracks.Size(); ++i)
            c.tracks.push_back(TrackOf(tracks[i]));
    }
    return c;
}

// The table of which comparisons suit which parameter type. ModesFor words the same table for the
// error message, so a change to one needs the same change in the other.
bool ModeFitsType(Def::ConditionMode mode, Def::ParameterType type) {
    using M = Def::ConditionMode;
    using T = Def::ParameterType;
    switch (type) {
    case T::Trigger:
        return mode == M::If;
    case T::Bool:
        return mode == M::If || mode == M::IfNot;
    case T::Int:
        return mode == M::Equals || mode == M::NotEqual || mode == M::Greater || mode == M::Less;
    case T::Float:
        return mode == M::Greater || mode == M::Less;
    }
    // Reached only for a value outside the enumeration, since each named type returns above.
    return false;
}

const char* ModesFor(Def::ParameterType type) {
    switch (type) {
    case Def::ParameterType::Trigger:
        return "if";
    case Def::ParameterType::Bool:
        return "if or ifNot";
    case Def::ParameterType::Int:
        return "equals, notEqual, greater or less";
    case Def::ParameterType::Float:
        return "greater or less";
    }
    return "";
}

// Needs def's parameters to be complete, because the name is resolved to an index into
// parameters() and the mode is checked against that parameter's type.
Def::Condition ConditionOf(const DataNode& node, const Def& def) {
    OnlyFields(node, {"parameter", "mode", "threshold"});
    Def::Condition c;
    DataNode param = node["parameter"];
    std::string name = param.String();
    c.parameter = def.FindParameter(name);
    if (c.parameter < 0) Fault(param, "unknown parameter '" + name + "'");
    DataNode modeNode = node["mode"];
    std::string mode = modeNode.String();
    using M = Def::ConditionMode;
    if (mode == "if")
        c.mode = M::If;
    else if (mode == "ifNot")
        c.mode = M::IfNot;
    else if (mode == "equals")
        c.mode = M::Equals;
    else if (mode == "notEqual")
        c.mode = M::NotEqual;
    else if (mode == "greater")
        c.mode = M::Greater;
    else if (mode == "less")
        c.mode = M::Less;
    else
        Fault(modeNode,
              "unknown mode '" + mode + "' (expected if, ifNot, equals, notEqual, greater or less)");
    // The index was checked for -1 above, so the cast cannot wrap to a huge subscript.
    Def::ParameterType type = def.parameters()[static_cast<size_t>(c.parameter)].type;
    if (!ModeFitsType(c.mode, type))
        Fault(modeNode,
              "mode '" + mode + "' does not fit parameter '" + name + "' (expected " + ModesFor(type) + ")");
    // If and IfNot compare against no number, so both thresholds stay 0 for them.
    if (c.mode != M::If && c.mode != M::IfNot) {
        DataNode th = node["threshold"];
        // Equality on an int keeps the exact integer, because a float cannot hold every int:
        // 16777217 would become 16777216. Greater and less on an int take the float branch, so a
        // limit such as 2.5 can be given, and intThreshold stays 0.
        if (type == Def::ParameterType::Int && (c.mode == M::Equals || c.mode == M::NotEqual)) {
            c.intThreshold = th.Int();
            c.threshold = static_cast<float>(c.intThreshold);
        } else {
            c.threshold = th.Float();
        }
    }
    return c;
}

// "Any" has to be tested before the lookup, because AnyState and a failed FindState are both -1.
// Where it is not allowed, "Any" is reported as an unknown state, since Parse lets no state take
// that name.
int StateRef(const DataNode& node, const Def& def, bool allowAny) {
    std::string name = node.String();
    if (allowAny && name == "Any") return Def::AnyState;
    int s = def.FindState(name);
    if (s < 0) Fault(node, "unknown state '" + name + "'");
    return s;
}
} // namespace

std::shared_ptr<const Def> Def::Load(const std::string& name) {
    return Parse(DataFiles::Load("anim/" + name + ".json"), name);
}

std::shared_ptr<const Def> Def::Parse(const DataNode& root, std::string name) {
    // Writable only while it is being built; returning it as a pointer to const closes it to
    // changes. If a helper throws, this pointer releases the partial result.
    auto def = std::make_shared<Def>();
    def->name_ = std::move(name);
    if (!root.json().IsObject()) root.Fail("an object with parameters, states and transitions");
    OnlyFields(root, {"parameters", "defaultState", "states", "transitions"});

    if (root.Has("parameters")) {
        DataNode params = List(root, "parameters", kMaxParameters);
        for (size_t i = 0; i < params.Size(); ++i) {
            DataNode p = params[i];
            Parameter parsed = ParameterOf(p);
            // Looks before storing, so the search sees only earlier entries and the parameter
            // cannot match itself.
            if (def->FindParameter(parsed.name) >= 0)
                Fault(p["name"], "parameter '" + parsed.name + "' is listed twice");
            def->parameters_.push_back(std::move(parsed));
        }
    }

    DataNode states = List(root, "states", kMaxStates);
    // With at least one state guaranteed, the initial defaultState_ of 0 is a valid index even
    // when the file names no default.
    if (states.Size() == 0) states.Fail("at least one state");
    for (size_t i = 0; i < states.Size(); ++i) {
        DataNode s = states[i];
        OnlyFields(s, {"name", "clip"});
        State st;
        st.name = Name(s);
        if (st.name == "Any") Fault(s["name"], "'Any' is reserved for any-state transitions");
        if (def->FindState(st.name) >= 0) Fault(s["name"], "state '" + st.name + "' is listed twice");
        st.clip = ClipOf(s["clip"]);
        def->states_.push_back(std::move(st));
    }

    if (root.Has("defaultState")) def->defaultState_ = StateRef(root["defaultState"], *def, false);

    if (root.Has("transitions")) {
        DataNode transitions = List(root, "transitions", kMaxTransitions);
        for (size_t i = 0; i < transitions.Size(); ++i) {
            DataNode t = transitions[i];
            OnlyFields(t, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
            Transition tr;
            // The source may be "Any" but the target must be a real state, so tr.to is a valid
            // index into states_.
            tr.from = StateRef(t["from"], *def, true);
            tr.to = StateRef(t["to"], *def, false);
            if (t.Has("conditions")) {
                DataNode conds = List(t, "conditions", kMaxConditions);
                for (size_t c = 0; c < conds.Size(); ++c)
                    tr.conditions.push_back(ConditionOf(conds[c], *def));
            }
            if (t.Has("exitTime")) {
                DataNode et = t["exitTime"];
                // Kept apart from the value because 0 is a legal exit time and could not also mean
                // "none".
                tr.hasExitTime = true;
                tr.exitTime = et.Float();
                if (tr.exitTime < 0) Fault(et, "the exit time must not be negative");
            }
            if (t.Has("canTransitionToSelf")) {
                DataNode self = t["canTransitionToSelf"];
                tr.canTransitionToSelf = self.Bool();
                // The field is refused on a transition from a named state even when its value is
                // false.
                if (tr.from != AnyState)
                    Fault(self, "only transitions from \"Any\" take canTransitionToSelf");
            }
            // Without conditions or an exit time a transition would fire at every update.
            if (tr.conditions.empty() && !tr.hasExitTime)
                Fault(t, "a transition needs conditions or an exitTime");
            // Taken before the push, so it equals the position the transition is about to get: the
            // third one gets 2. Each index goes into exactly one list, the any-state list or its
            // source state's, and both keep authored order. The AnyState test also keeps -1 out of
            // the subscript.
            int index = static_cast<int>(def->transitions_.size());
            if (tr.from == AnyState)
                def->anyTransitions_.push_back(index);
            else
                def->states_[static_cast<size_t>(tr.from)].transitions.push_back(index);
            def->transitions_.push_back(std::move(tr));
        }
    }
    return def;
}

// Returns the position in states_, which stays valid because Parse only appends. During parsing it
// finds just the states stored so far, which is what the duplicate check relies on.
int Def::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Def::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace platform

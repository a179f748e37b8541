#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Forward.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The authored part of an animation state machine (data/anim/NAME.json), immutable once parsed and shared
// by every controller that uses it. The file:
//   {"parameters": [{"name": "isRunning", "type": "bool"|"int"|"float"|"trigger", "default": false}],
//    "defaultState": "Idle",                                   (optional: the first state)
//    "states": [{"name": "Idle", "clip": {"length": 1, "loop": true, "speed": 1,
//                "events": [{"time": 0.5, "operation": "AttackEvent"}],
//                "tracks": [{"path": "Body", "property": "localScale.y", "curve": <curve>}]}}],
//    "transitions": [{"from": "Idle"|"Any", "to": "Run", "conditions": [{"parameter": "isRunning",
//                     "mode": "if"|"ifNot"|"equals"|"notEqual"|"greater"|"less", "threshold": 0}],
//                     "exitTime": 0.9, "canTransitionToSelf": false}]}
// Track properties: localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z; path is a descendant
// ("Body/Gun"), empty or absent for the controller's own object. Curves are read by
// AnimationCurve::FromData over clip seconds.
class AnimControllerDefinition {
public:
    enum class ParameterType { Bool, Int, Float, Trigger };
    enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };
    enum class Channel { LocalPosition, LocalEulerAngles, LocalScale };
    static constexpr int AnyState = -1;

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        int defaultInt = 0; // bool, trigger and int
        float defaultFloat = 0;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
        int intThreshold = 0; // equals and notEqual of an int parameter
    };
    struct Event {
        float time = 0; // clip seconds
        std::string operation;
    };
    struct Track {
        std::string path;
        Channel channel = Channel::LocalPosition;
        int axis = 0;
        AnimationCurve curve;
    };
    struct Clip {
        float length = 1;
        bool loop = false;
        float speed = 1;
        std::vector<Event> events; // by time
        std::vector<Track> tracks;
    };
    struct State {
        std::string name;
        Clip clip;
        std::vector<int> transitions; // indices into transitions(), in authored order
    };
    struct Transition {
        int from = AnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0; // normalized time of the source state
        bool canTransitionToSelf = false;
    };

    // Reads data/anim/NAME.json; throws DataError naming the file and the faulty entry.
    static std::shared_ptr<const AnimControllerDefinition> Load(const std::string& name);
    static std::shared_ptr<const AnimControllerDefinition> Parse(const DataNode& root, std::string name);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<int>& anyStateTransitions() const { return anyTransitions_; }
    int defaultState() const { return defaultState_; }
    // Index by name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<int> anyTransitions_;
    int defaultState_ = 0;
};

} // namespace platform

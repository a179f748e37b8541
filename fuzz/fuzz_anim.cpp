// Animation definitions: any text is refused with a DataError or parsed, and a controller run on what is
// accepted, with extreme frame deltas, jumps and parameter values, keeps a finite, non-negative clock.
#include "FuzzCheck.h"
#include "platform/anim/AnimController.h"
#include "platform/core/DataFile.h"
#include "platform/scene/Engine.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

using namespace platform;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

// Finiteness is tested as well as sign because positive infinity passes nt >= 0; `after` only
// names the step in the failure message.
void RequireClock(const AnimController& c, const char* after) {
    float nt = c.normalizedTime();
    Require(std::isfinite(nt) && nt >= 0,
            std::string("normalizedTime ") + std::to_string(nt) + " after " + after);
}

// The engine is static, so the first accepted definition builds it and later ones reuse it; each
// call asks for the scene anew and makes its own object and controller.
void Run(const std::shared_ptr<const AnimControllerDefinition>& def) {
    static Engine engine(Engine::Options{1, false});
    engine.scenes().LoadSceneNow("fuzz", nullptr);
    SceneObject& obj = engine.activeScene().CreateObject("obj");
    AnimController& c = obj.AddComponent<AnimController>();
    c.SetDefinition(def);
    // One controller takes these in order without a reset, so each meets the clock the one before
    // left; 0.5 comes last to try an ordinary step after NaN and infinity.
    const float deltas[] = {1.0f / 60, 0, 1e-30f, 1e30f, kMax, -1, kNaN, kInf, 0.5f};
    for (float dt : deltas) {
        c.Update(dt);
        RequireClock(c, "an update");
    }
    for (const auto& p : def->parameters()) {
        // NaN > 0 is false, so a Bool gets true, false, false, true, true and an Int gets max,
        // min, min, max, max; v itself is not cast to int, which would be undefined for these
        // extremes. A Trigger ignores v and is set five times.
        for (float v : {kMax, -kMax, kNaN, kInf, 1.0f}) {
            switch (p.type) {
            case AnimControllerDefinition::ParameterType::Bool:
                c.SetBool(p.name, v > 0);
                break;
            case AnimControllerDefinition::ParameterType::Int:
                c.SetInteger(p.name,
                             v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
                break;
            case AnimControllerDefinition::ParameterType::Float:
                c.SetFloat(p.name, v);
                break;
            case AnimControllerDefinition::ParameterType::Trigger:
                c.SetTrigger(p.name);
                break;
            }
            c.Update(1.0f / 60);
            RequireClock(c, "a parameter change");
        }
    }
    for (const auto& s : def->states()) {
        for (float nt : {0.0f, 0.999999f, 1e30f, kMax, kNaN, -kInf, kInf}) {
            c.Play(s.name, nt);
            // Checked before the update too, so a bad start time is blamed on Play.
            RequireClock(c, "Play");
            c.Update(1e-3f);
            RequireClock(c, "an update after Play");
        }
        for (const auto& track : s.clip.tracks)
            for (float t : {kNaN, -kInf, kInf, 0.0f, s.clip.length, s.clip.length * 0.5f})
                (void)track.curve.Evaluate(t);
    }
    engine.RunFrames(2);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const AnimControllerDefinition> def;
    try {
        def = AnimControllerDefinition::Parse(DataFiles::Parse(text, "data/anim/fuzz.json"), "fuzz");
    } catch (const DataError&) {
        return 0;
    }
    // Run stays outside the try, so a DataError thrown while playing is not taken for a refusal.
    Run(def);
    return 0;
}

#include "platform/anim/AnimController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/DataFile.h"
#include "support/CallRecorder.h"
#include "support/DataErrors.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {
// Exposes named operations that record "id.Operation@frame"; a hook per operation can act on the call.
class EventProbe : public Component {
public:
    EventProbe(CallRecorder& r, std::string id, std::vector<std::string> operations)
        : rec(r), id_(std::move(id)) {
        for (const std::string& op : operations)
            ExposeOperation(op, [this, op] {
                rec.Add(id_ + "." + op + "@" + std::to_string(Engine::Current()->frame()));
                if (auto it = hooks.find(op); it != hooks.end()) it->second();
            });
    }
    std::map<std::string, std::function<void()>> hooks;

private:
    CallRecorder& rec;
    std::string id_;
};

// A behaviour that records its update and late update, and runs a hook in its update.
class FrameProbe : public Behaviour {
public:
    explicit FrameProbe(CallRecorder& r) : rec(r) {}
    void Update() override {
        rec.Add("Update@" + std::to_string(Engine::Current()->frame()));
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { rec.Add("LateUpdate@" + std::to_string(Engine::Current()->frame())); }
    std::function<void()> onUpdate;

private:
    CallRecorder& rec;
};

const char* kLoop = R"({"states": [{"name": "Loop", "clip": {"length": 1, "loop": true, "events": [
    {"time": 0, "operation": "Start"}, {"time": 0.25, "operation": "Beat"}]}}]})";

const char* kMachine = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "fire", "type": "trigger"},
                 {"name": "ready", "type": "bool"}],
  "states": [{"name": "A", "clip": {"length": 1, "loop": true}}, {"name": "B", "clip": {"length": 1, "loop": true}},
             {"name": "C", "clip": {"length": 1, "loop": true}}],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "if"}]},
    {"from": "A", "to": "C", "conditions": [{"parameter": "go", "mode": "if"}]},
    {"from": "B", "to": "C", "conditions": [{"parameter": "go", "mode": "if"}]},
    {"from": "A", "to": "B", "conditions": [{"parameter": "ready", "mode": "if"}]},
    {"from": "B", "to": "A", "conditions": [{"parameter": "fire", "mode": "if"}]}]})";
} // namespace

// An engine whose data root is a fresh folder of this test; warnings are collected.
class Anim : public EngineTest {
protected:
    Anim() {
        fs::create_directories(root / "anim");
        DataFiles::SetRoot(root);
        logId = engine.log().Subscribe([this](LogType t, const std::string& m, const std::string&) {
            if (t == LogType::Warning) warnings.push_back(m);
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    ~Anim() override {
        engine.scenes().Unload();
        engine.log().Unsubscribe(logId);
        DataFiles::SetRoot({});
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "anim" / (name + ".json")) << text;
    }
    // The repo's data/: from TF_SOURCE_DIR, else where the program finds it by itself.
    void UseRepoData() {
        const char* src = std::getenv("TF_SOURCE_DIR");
        DataFiles::SetRoot(src ? fs::path(src) / "data" : fs::path());
        ASSERT_TRUE(fs::exists(DataFiles::Root() / "anim" / "soldier.json")) << DataFiles::Root();
    }
    // An object with an event probe (operations as given) and a controller of the named file.
    AnimController& Make(const std::string& controller, std::vector<std::string> operations = {},
                         const std::string& id = "a") {
        SceneObject& obj = scene().CreateObject(id);
        obj.AddComponent<EventProbe>(rec, id, std::move(operations));
        AnimController& c = obj.AddComponent<AnimController>();
        c.SetController(controller);
        return c;
    }
    size_t Warnings(const std::string& part) const {
        return static_cast<size_t>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(part) != std::string::npos;
        }));
    }

    TempFolder folder;
    fs::path root = folder.path;
    int logId = 0;
    CallRecorder rec;
    std::vector<std::string> warnings, errors;
};

TEST_F(Anim, ATriggerIsConsumedByExactlyOneTransition) {
    Write("machine", kMachine);
    AnimController& c = Make("machine");
    c.SetTrigger("go");
    EXPECT_TRUE(c.IsTriggerSet("go"));
    Frames(1);
    // A -> B and A -> C both listen to "go": the first in order takes it and clears it, so neither
    // A -> C nor B -> C (which would take it from B) sees it.
    EXPECT_TRUE(c.IsInState("B"));
    EXPECT_FALSE(c.IsTriggerSet("go"));
    Frames(5);
    EXPECT_TRUE(c.IsInState("B"));
}

TEST_F(Anim, ATriggerNoTransitionCanTakeStaysSet) {
    Write("machine", kMachine);
    AnimController& c = Make("machine");
    c.SetTrigger("fire"); // only B -> A listens to it
    Frames(10);
    EXPECT_TRUE(c.IsInState("A"));
    EXPECT_TRUE(c.IsTriggerSet("fire"));
    c.SetBool("ready", true);
    Frames(1);
    // One transition per update: A -> B now, "fire" still waiting.
    EXPECT_TRUE(c.IsInState("B"));
    EXPECT_TRUE(c.IsTriggerSet("fire"));
    c.SetBool("ready", false);
    Frames(1);
    EXPECT_TRUE(c.IsInState("A"));
    EXPECT_FALSE(c.IsTriggerSet("fire"));
}

TEST_F(Anim, AnyStateTransitionsComeFirstAndNeedLeaveToReenter) {
    Write("any", R"({
      "parameters": [{"name": "hit", "type": "trigger"}, {"name": "stun", "type": "trigger"}],
      "states": [{"name": "A", "clip": {"length": 1, "loop": true}}, {"name": "B", "clip": {"length": 1}},
                 {"name": "Hit", "clip": {"length": 0.5}}, {"name": "Stun", "clip": {"length": 1, "loop": true}}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "hit", "mode": "if"}]},
        {"from": "Any", "to": "Hit", "conditions": [{"parameter": "hit", "mode": "if"}]},
        {"from": "Any", "to": "Stun", "canTransitionToSelf": true, "conditions": [{"parameter": "stun", "mode": "if"}]},
        {"from": "Hit", "to": "A", "exitTime": 1}]})");
    AnimController& c = Make("any");
    c.SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(c.IsInState("Hit")); // the any-state transition wins over A -> B
    EXPECT_FALSE(c.IsTriggerSet("hit"));

    // Hit cannot re-enter itself: the trigger waits, and the clip is not restarted.
    Frames(5);
    c.SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(c.IsInState("Hit"));
    EXPECT_NEAR(c.normalizedTime(), 7.0f / 30.0f, 1e-4f);
    EXPECT_TRUE(c.IsTriggerSet("hit"));
    // Once Hit has played out and A is reached, the waiting trigger sends it back to Hit.
    Frames(24);
    EXPECT_TRUE(c.IsInState("A"));
    Frames(1);
    EXPECT_TRUE(c.IsInState("Hit"));

    // Stun may re-enter itself: the clip restarts.
    c.SetTrigger("stun");
    Frames(10);
    ASSERT_TRUE(c.IsInState("Stun"));
    EXPECT_NEAR(c.normalizedTime(), 10.0f / 60.0f, 1e-4f);
    c.SetTrigger("stun");
    Frames(1);
    EXPECT_TRUE(c.IsInState("Stun"));
    EXPECT_NEAR(c.normalizedTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(Anim, ExitTimeIsReachedInNormalizedTime) {
    Write("exit", R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1, "loop": true}},
                 {"name": "C", "clip": {"length": 1}}, {"name": "D", "clip": {"length": 1}}],
      "transitions": [
        {"from": "A", "to": "B", "exitTime": 0.5},
        {"from": "B", "to": "C", "exitTime": 1.5},
        {"from": "C", "to": "D", "exitTime": 0.2, "conditions": [{"parameter": "go", "mode": "if"}]}]})");
    AnimController& c = Make("exit");
    // The check comes before the advance: A reaches 0.5 after 30 frames, the 31st frame leaves it.
    Frames(30);
    EXPECT_TRUE(c.IsInState("A"));
    Frames(1);
    EXPECT_TRUE(c.IsInState("B"));
    // A looping state counts its loops: 1.5 is one and a half loops (90 frames of advance).
    Frames(89);
    EXPECT_TRUE(c.IsInState("B"));
    EXPECT_NEAR(c.normalizedTime(), 1.5f, 1e-4f);
    Frames(1);
    EXPECT_TRUE(c.IsInState("C"));
    // An exit time with a condition waits for both; a held non-looping clip stays at 1.
    Frames(120);
    EXPECT_TRUE(c.IsInState("C"));
    EXPECT_FLOAT_EQ(c.normalizedTime(), 1.0f);
    c.SetBool("go", true);
    Frames(1);
    EXPECT_TRUE(c.IsInState("D"));
}

TEST_F(Anim, LoopingClipRaisesEachEventOncePerLoop) {
    Write("loop", kLoop);
    struct Case {
        const char* name;
        std::vector<float> steps;
        size_t beats, starts; // events at 0.25 and at 0
    } cases[] = {
        {"inside the first loop", {0.2f}, 0, 1},
        {"a step ending on the event", {0.25f}, 1, 1},
        {"a step spanning the loop boundary", {0.9f, 0.5f}, 2, 2},
        {"one step spanning several loops", {2.5f}, 3, 3},
        {"small steps over several loops", std::vector<float>(25, 0.1f), 3, 3},
        {"no advance", {0.0f}, 0, 0},
    };
    int n = 0;
    for (const Case& k : cases) {
        std::string id = "c" + std::to_string(n++);
        AnimController& c = Make("loop", {"Beat", "Start"}, id);
        for (float dt : k.steps)
            c.Update(dt);
        EXPECT_EQ(rec.With(id + ".Beat").size(), k.beats) << k.name;
        EXPECT_EQ(rec.With(id + ".Start").size(), k.starts) << k.name;
    }
}

TEST_F(Anim, AFrameSpanningManyLoopsRaisesTheEventForEach) {
    // 5 ms loops, 1/60 s frames: three frames cover ten loops, each with its event at 2.5 ms.
    Write("tiny", R"({"states": [{"name": "Spin", "clip": {"length": 0.005, "loop": true,
                     "events": [{"time": 0.0025, "operation": "Tick"}]}}]})");
    AnimController& c = Make("tiny", {"Tick"});
    Frames(1);
    EXPECT_EQ(rec.With("a.Tick@0").size(), 3u);
    Frames(2);
    EXPECT_EQ(rec.With("a.Tick").size(), 10u);
    EXPECT_NEAR(c.normalizedTime(), 10.0f, 1e-3f);
    // An advance by hand of more loops than an int counts saturates the count, events or not.
    Write("plain", R"({"states": [{"name": "Spin", "clip": {"length": 0.005, "loop": true}}]})");
    AnimController& plain = Make("plain", {}, "p");
    for (AnimController* each : {&c, &plain}) {
        each->Update(1e12f);
        EXPECT_GT(each->normalizedTime(), 2e9f);
    }
}

TEST_F(Anim, EventsAreRaisedInTheirExactFrameAtTimeScalesOneAndThree) {
    // A 1 s loop with an event every 0.05 s (3 frames at scale 1, 1 frame at scale 3), over four loops.
    std::string events;
    for (int j = 0; j < 20; ++j)
        events += std::string(j ? ", " : "") + R"({"time": )" +
                  std::to_string(0.05f * static_cast<float>(j)) + R"(, "operation": "E)" + std::to_string(j) +
                  R"("})";
    Write("beats",
          R"({"states": [{"name": "S", "clip": {"length": 1, "loop": true, "events": [)" + events + "]}}]}");
    std::vector<std::string> ops;
    for (int j = 0; j < 20; ++j)
        ops.push_back("E" + std::to_string(j));
    for (int scale : {1, 3}) {
        engine.clock().SetTimeScale(static_cast<float>(scale));
        rec.Clear();
        int64_t first = engine.frame();
        Make("beats", ops, "s" + std::to_string(scale));
        int64_t frames = 4 * 60 / scale;
        Frames(static_cast<int>(frames));
        std::vector<std::string> expected;
        for (int loop = 0; loop <= 4; ++loop)
            for (int j = 0; j < 20; ++j) {
                // The event at clip frame n is raised in the frame that reaches it (the first covers 0).
                int64_t n = (60 * loop + 3 * j) / scale;
                int64_t frame = first + std::max<int64_t>(n - 1, 0);
                if (frame < first + frames)
                    expected.push_back("s" + std::to_string(scale) + ".E" + std::to_string(j) + "@" +
                                       std::to_string(frame));
            }
        EXPECT_EQ(rec.With("s" + std::to_string(scale) + "."), expected) << "scale " << scale;
    }
}

TEST_F(Anim, ADisabledComponentHearsNoEvents) {
    Write("loop", kLoop);
    SceneObject& obj = scene().CreateObject("a");
    EventProbe& off = obj.AddComponent<EventProbe>(rec, "off", std::vector<std::string>{"Beat", "Start"});
    obj.AddComponent<EventProbe>(rec, "on", std::vector<std::string>{"Beat"});
    AnimController& c = obj.AddComponent<AnimController>();
    c.SetController("loop");
    off.SetEnabled(false);
    Frames(30);
    // Its operations still count as receivers: no warning, no error.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"on.Beat@14"}));
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(errors.empty());
    off.SetEnabled(true);
    Frames(46);
    EXPECT_EQ(rec.calls(),
              (std::vector<std::string>{"on.Beat@14", "off.Start@59", "off.Beat@74", "on.Beat@74"}));
}

TEST_F(Anim, AnEventWithoutAReceiverIsALoadError) {
    Write("typo", R"({"states": [{"name": "Attack", "clip": {"length": 0.5, "loop": true, "events": [
        {"time": 0.25, "operation": "AttakEvent"}, {"time": 0.3, "operation": "Swing"}]}}]})");
    // The receiver is added after the controller and exposes its operations in its creation: a recipe's
    // usual order, so the check waits for the controller's start.
    struct Soldier : Component {
        CallRecorder* rec = nullptr;
        void Awake() override {
            ExposeOperation("AttackEvent", [this] { rec->Add("AttackEvent"); });
            ExposeOperation("Swing", [this] { rec->Add("Swing"); });
        }
    };
    Template recipe("Soldier", [this](SceneObject& obj) {
        obj.AddComponent<AnimController>().SetController("typo");
        obj.AddComponent<Soldier>().rec = &rec;
    });
    SceneObject& soldier = recipe.Instantiate(scene());
    EXPECT_TRUE(errors.empty()) << "checked at start, once the object has all its components";
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'AttakEvent'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("(typo)"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("'Swing'"), std::string::npos) << errors[0];
    EXPECT_FALSE(soldier.GetComponent<AnimController>()->enabled());
    Frames(60);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_TRUE(warnings.empty()) << "an error at load, not a warning when the event comes";

    // A controller whose events all have receivers runs; one given a faulty definition after its start is
    // checked then.
    Write("good", R"({"states": [{"name": "Attack", "clip": {"length": 0.5, "loop": true, "events": [
        {"time": 0.25, "operation": "AttackEvent"}]}}]})");
    errors.clear();
    SceneObject& other = scene().CreateObject("other");
    other.AddComponent<Soldier>().rec = &rec;
    AnimController& c = other.AddComponent<AnimController>();
    c.SetController("good");
    Frames(15);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(rec.calls(), std::vector<std::string>{"AttackEvent"});
    c.SetController("typo");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(c.enabled());
}

TEST_F(Anim, ExtremeLengthsSpeedsAndJumpsKeepAFiniteClock) {
    // Tiny loops under huge speeds complete more loops than an int holds; huge clips under huge speeds
    // pass the range of ticks. The clock stays finite and saturates; the sanitizer build checks the casts.
    Write("extreme", R"({"states": [
      {"name": "Tiny", "clip": {"length": 1e-30, "loop": true, "speed": 1e12}},
      {"name": "TinyBeat", "clip": {"length": 1e-30, "loop": true, "speed": 1e12,
                                     "events": [{"time": 0, "operation": "Beat"}]}},
      {"name": "Huge", "clip": {"length": 3.4e38, "loop": true, "speed": 3.4e38}},
      {"name": "Once", "clip": {"length": 3.4e38, "speed": 3.4e38}}]})");
    AnimController& c = Make("extreme", {"Beat"});
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const char* state : {"Tiny", "TinyBeat", "Huge", "Once"}) {
        for (float dt : {1.0f / 60, 1e30f, std::numeric_limits<float>::max(), kInf,
                         std::numeric_limits<float>::quiet_NaN()}) {
            c.Play(state);
            c.Update(dt);
            float nt = c.normalizedTime();
            EXPECT_TRUE(std::isfinite(nt) && nt >= 0) << state << " after dt " << dt << ": " << nt;
        }
        for (float jump : {1e30f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
            c.Play(state, jump);
            float nt = c.normalizedTime();
            EXPECT_TRUE(std::isfinite(nt) && nt >= 0) << state << " after Play at " << jump << ": " << nt;
        }
    }
    c.Play("Tiny");
    c.Update(1.0f / 60); // 10^15 loops of one tick
    EXPECT_EQ(c.normalizedTime(), static_cast<float>(std::numeric_limits<int>::max()));
    // A clip longer than the tick range under a huge speed and delta: ticks of a product beyond any run.
    c.Play("Huge");
    c.Update(std::numeric_limits<float>::max());
    EXPECT_GT(c.normalizedTime(), 100.0f);
    EXPECT_TRUE(std::isfinite(c.normalizedTime()));
    c.Play("Once");
    c.Update(std::numeric_limits<float>::max());
    EXPECT_EQ(c.normalizedTime(), 1.0f);
}

TEST_F(Anim, AnExitTimeBeyondTheTickRangeIsComparedWithoutOverflow) {
    // A clip of 1.5e11 s loops some 440 times per huge update; after three, its time in ticks is beyond
    // the range of a tick count, and so beyond any exit time.
    Write("long", R"({"states": [{"name": "Long", "clip": {"length": 1.5e11, "loop": true, "speed": 3.4e38}},
                                 {"name": "Next", "clip": {"length": 1}}],
                      "transitions": [{"from": "Long", "to": "Next", "exitTime": 1e30}]})");
    AnimController& c = Make("long");
    for (int i = 0; i < 3; ++i)
        c.Update(std::numeric_limits<float>::max());
    EXPECT_TRUE(c.IsInState("Long"));
    EXPECT_GT(c.normalizedTime(), 1000.0f);
    c.Update(0.01f);
    EXPECT_TRUE(c.IsInState("Next"));
}

TEST_F(Anim, IntEqualityHoldsAtTheEndsOfTheIntRange) {
    // A threshold of 2^31 - 1 does not survive as a float; the int is compared as written.
    Write("ends", R"({"parameters": [{"name": "n", "type": "int"}],
      "states": [{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}],
      "transitions": [{"from": "A", "to": "B",
                       "conditions": [{"parameter": "n", "mode": "equals", "threshold": 2147483647}]}]})");
    AnimController& c = Make("ends");
    c.SetInteger("n", 2147483646);
    c.Update(0.01f);
    EXPECT_TRUE(c.IsInState("A"));
    c.SetInteger("n", 2147483647);
    c.Update(0.01f);
    EXPECT_TRUE(c.IsInState("B"));
}

TEST_F(Anim, DisabledOrInactiveControllerAdvancesAndRaisesNothing) {
    Write("loop", kLoop);
    SceneObject& parent = scene().CreateObject("parent");
    SceneObject& obj = scene().CreateObject("a", &parent.transform());
    obj.AddComponent<EventProbe>(rec, "a", std::vector<std::string>{"Beat", "Start"});
    AnimController& c = obj.AddComponent<AnimController>();
    c.SetController("loop");
    Frames(30); // half a loop: the start and one beat
    ASSERT_EQ(rec.calls().size(), 2u);
    float held = c.normalizedTime();

    c.SetEnabled(false);
    Frames(120);
    c.Update(1); // by hand, too
    EXPECT_EQ(rec.calls().size(), 2u);
    EXPECT_FLOAT_EQ(c.normalizedTime(), held);

    c.SetEnabled(true);
    parent.SetActive(false);
    Frames(120);
    EXPECT_EQ(rec.calls().size(), 2u);
    EXPECT_FLOAT_EQ(c.normalizedTime(), held);

    // Back on, it goes on from where it stood: the next start is 30 frames away.
    parent.SetActive(true);
    Frames(29);
    EXPECT_EQ(rec.calls().size(), 2u);
    Frames(1);
    EXPECT_EQ(rec.With("a.Start").size(), 2u);
}

TEST_F(Anim, RebindResetsStateTimeAndParameters) {
    Write("rebind", R"({
      "parameters": [{"name": "flag", "type": "bool", "default": true}, {"name": "count", "type": "int", "default": 3},
                     {"name": "speed", "type": "float", "default": 0.5}, {"name": "poke", "type": "trigger"}],
      "defaultState": "Start",
      "states": [{"name": "Other", "clip": {"length": 1}},
                 {"name": "Start", "clip": {"length": 1, "loop": true, "events": [{"time": 0, "operation": "Begin"}]}}],
      "transitions": [{"from": "Start", "to": "Other", "conditions": [{"parameter": "poke", "mode": "if"}]}]})");
    AnimController& c = Make("rebind", {"Begin"});
    EXPECT_TRUE(c.IsInState("Start"));
    EXPECT_TRUE(c.GetBool("flag"));
    EXPECT_EQ(c.GetInteger("count"), 3);
    EXPECT_FLOAT_EQ(c.GetFloat("speed"), 0.5f);
    c.SetBool("flag", false);
    c.SetInteger("count", 7);
    c.SetFloat("speed", 2);
    Frames(10);
    c.SetTrigger("poke");
    Frames(1);
    ASSERT_TRUE(c.IsInState("Other"));
    c.SetTrigger("poke");

    c.Rebind();
    EXPECT_TRUE(c.IsInState("Start"));
    EXPECT_FLOAT_EQ(c.normalizedTime(), 0);
    EXPECT_TRUE(c.GetBool("flag"));
    EXPECT_EQ(c.GetInteger("count"), 3);
    EXPECT_FLOAT_EQ(c.GetFloat("speed"), 0.5f);
    EXPECT_FALSE(c.IsTriggerSet("poke"));
    // Advanced by hand from time 0: its time-0 event is raised again.
    c.Update(1.0f / 3.0f);
    EXPECT_EQ(rec.With("a.Begin").size(), 2u);
    EXPECT_NEAR(c.normalizedTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(c.IsInState("Start"));
}

TEST_F(Anim, PlayJumpsToAStateAndTime) {
    Write("machine", kMachine);
    AnimController& c = Make("machine");
    c.Play("C", 2.25f);
    EXPECT_TRUE(c.IsInState("C"));
    EXPECT_FLOAT_EQ(c.normalizedTime(), 2.25f);
    c.Play("Nowhere");
    EXPECT_TRUE(c.IsInState("C"));
    EXPECT_EQ(Warnings("no state named 'Nowhere'"), 1u);
}

TEST_F(Anim, UnknownParametersWarnOncePerName) {
    Write("machine", kMachine);
    AnimController& c = Make("machine");
    c.SetBool("nope", true);
    c.SetBool("nope", false);
    c.SetTrigger("nope");
    EXPECT_FALSE(c.GetBool("nope"));
    EXPECT_EQ(Warnings("'nope'"), 1u);
    c.SetInteger("ready", 4); // a bool, not an int
    EXPECT_EQ(Warnings("parameter 'ready' is of type bool, not int"), 1u);
    EXPECT_FALSE(c.GetBool("ready"));
    EXPECT_TRUE(c.IsInState("A"));
}

TEST_F(Anim, EventsCallEveryComponentThatExposesTheOperation) {
    Write("ops", R"({"states": [{"name": "S", "clip": {"length": 1, "loop": true, "events": [
        {"time": 0.1, "operation": "Hit"}, {"time": 0.2, "operation": "Ghost"}]}}]})");
    SceneObject& obj = scene().CreateObject("obj");
    obj.AddComponent<EventProbe>(rec, "p1", std::vector<std::string>{"Hit"});
    obj.AddComponent<EventProbe>(rec, "p2", std::vector<std::string>{"Other"});
    AnimController& c = obj.AddComponent<AnimController>();
    obj.AddComponent<EventProbe>(rec, "p3", std::vector<std::string>{"Hit"});
    c.SetController("ops");
    c.Update(2.5f);
    // Per loop, both exposers in component order; the operation nobody exposes warns once.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"p1.Hit@0", "p3.Hit@0", "p1.Hit@0", "p3.Hit@0",
                                                     "p1.Hit@0", "p3.Hit@0"}));
    EXPECT_EQ(Warnings("'Ghost'"), 1u);
}

TEST_F(Anim, AnEventThatStopsTheControllerDropsTheRestOfTheSpan) {
    Write("two", R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.1, "operation": "First"}, {"time": 0.2, "operation": "Second"}]}},
        {"name": "T", "clip": {"length": 1}}]})");
    struct Case {
        const char* name;
        std::function<void(AnimController&)> act;
    } cases[] = {
        {"disabled", [](AnimController& c) { c.SetEnabled(false); }},
        {"deactivated", [](AnimController& c) { c.sceneObject().SetActive(false); }},
        {"sent to another state", [](AnimController& c) { c.Play("T"); }},
        {"rebound", [](AnimController& c) { c.Rebind(); }},
        {"destroyed at once", [](AnimController& c) { c.scene().DestroyImmediate(c.sceneObject()); }},
    };
    int n = 0;
    for (const Case& k : cases) {
        std::string id = "c" + std::to_string(n++);
        AnimController& c = Make("two", {"First", "Second"}, id);
        c.sceneObject().GetComponent<EventProbe>()->hooks["First"] = [&c, &k] { k.act(c); };
        c.Update(0.5f);
        EXPECT_EQ(rec.With(id + ".First").size(), 1u) << k.name;
        EXPECT_EQ(rec.With(id + ".Second").size(), 0u) << k.name;
    }
    Frames(2); // the destroyed one goes at the end of the frame
}

TEST_F(Anim, AnimationRunsAfterUpdateAndBeforeLateUpdate) {
    Write("machine", R"({"parameters": [{"name": "go", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": {"length": 1}},
                 {"name": "Go", "clip": {"length": 1, "events": [{"time": 0, "operation": "Went"}]}}],
      "transitions": [{"from": "Idle", "to": "Go", "conditions": [{"parameter": "go", "mode": "if"}]}]})");
    AnimController& c = Make("machine", {"Went"});
    FrameProbe& probe = c.sceneObject().AddComponent<FrameProbe>(rec);
    Frames(2);
    rec.Clear();
    probe.onUpdate = [&] {
        c.SetTrigger("go");
        probe.onUpdate = nullptr;
    };
    Frames(1);
    // The trigger set in this frame's update is taken, and the new state's time-0 event raised, before
    // this frame's late update.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"Update@2", "a.Went@2", "LateUpdate@2"}));
}

TEST_F(Anim, ControllersAdvanceInCreationOrderAndShareDefinitions) {
    Write("loop", kLoop);
    std::vector<AnimController*> made;
    for (const char* id : {"x", "y", "z"}) {
        SceneObject& obj = scene().CreateObject(id);
        if (made.empty()) obj.SetActive(false); // x wakes last
        obj.AddComponent<EventProbe>(rec, id, std::vector<std::string>{"Start", "Beat"});
        made.push_back(&obj.AddComponent<AnimController>());
    }
    made[2]->SetController("loop");
    made[1]->SetController("loop");
    made[0]->SetController("loop");
    made[0]->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"x.Start@0", "y.Start@0", "z.Start@0"}));
    EXPECT_EQ(made[0]->definition(), made[2]->definition());
    EXPECT_EQ(scene().GetSystem<AnimationSystem>().controllerCount(), 3u);
    scene().Destroy(made[1]->sceneObject());
    Frames(1);
    EXPECT_EQ(scene().GetSystem<AnimationSystem>().controllerCount(), 2u);
}

TEST_F(Anim, ControllersStoppedStartedOrMadeByAnEarlierOnesEventCountAtTheirTurn) {
    Write("loop", kLoop);
    // Made in this order; x's beat acts on the others in the same pass.
    AnimController& x = Make("loop", {"Start", "Beat"}, "x");
    AnimController& y = Make("loop", {"Start", "Beat"}, "y");
    AnimController& z = Make("loop", {"Start", "Beat"}, "z");
    y.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"x.Start@0", "z.Start@0"}));
    rec.Clear();
    AnimController* made = nullptr;
    x.sceneObject().GetComponent<EventProbe>()->hooks["Beat"] = [&] {
        y.SetEnabled(true);                                      // after x: it advances in this pass
        z.SetEnabled(false);                                     // after x: it does not
        if (!made) made = &Make("loop", {"Start", "Beat"}, "w"); // joins with the next frame
    };
    Frames(14); // x's beat is 0.25 s into its loop, which frame 14 reaches
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"x.Beat@14", "y.Start@14"}));
    rec.Clear();
    Frames(1);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"w.Start@15"}));
    EXPECT_EQ(scene().GetSystem<AnimationSystem>().controllerCount(), 4u);
}

TEST_F(Anim, FaultyControllerFilesNameTheFileAndTheEntry) {
    const std::string good = R"({"parameters": [{"name": "on", "type": "bool"}],
      "states": [{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "on", "mode": "if"}]}]})";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"bad JSON", R"({"states": [ {"name": )", "not valid JSON"},
        {"unknown state", with(R"("to": "B")", R"("to": "Jump")"),
         "field 'transitions[0].to': unknown state 'Jump'"},
        {"unknown parameter", with(R"("parameter": "on")", R"("parameter": "speed")"),
         "field 'transitions[0].conditions[0].parameter': unknown parameter 'speed'"},
        {"missing field",
         with(R"({"name": "B", "clip": {"length": 1}})", R"({"name": "B", "clip": {"loop": true}})"),
         "field 'states[1].clip.length' is missing"},
        {"misspelt field", with(R"("to": "B")", R"("to": "B", "exittime": 1)"),
         "field 'transitions[0]': unknown field 'exittime'"},
        {"mode of another type", with(R"("mode": "if")", R"("mode": "greater", "threshold": 1)"),
         "field 'transitions[0].conditions[0].mode': mode 'greater' does not fit parameter 'on'"},
        {"event outside its clip",
         with(R"({"name": "A", "clip": {"length": 1}})",
              R"({"name": "A", "clip": {"length": 1, "events": [{"time": 2, "operation": "X"}]}})"),
         "field 'states[0].clip.events[0].time'"},
        {"state listed twice", with(R"("name": "B")", R"("name": "A")"),
         "field 'states[1].name': state 'A' is listed twice"},
        {"transition that would always fire",
         with(R"(, "conditions": [{"parameter": "on", "mode": "if"}])", ""),
         "field 'transitions[0]': a transition needs conditions or an exitTime"},
        {"length beyond a float",
         with(R"({"name": "A", "clip": {"length": 1}})", R"({"name": "A", "clip": {"length": 1e39}})"),
         "field 'states[0].clip.length': 1e+39 is out of range"},
        {"speed beyond a float",
         with(R"({"name": "A", "clip": {"length": 1}})",
              R"({"name": "A", "clip": {"length": 1, "speed": -1e39}})"),
         "field 'states[0].clip.speed': -1e+39 is out of range"},
        {"unknown default state", with(R"("states")", R"("defaultState": "Z", "states")"),
         "field 'defaultState': unknown state 'Z'"},
        {"unknown track property",
         with(
             R"({"name": "A", "clip": {"length": 1}})",
             R"({"name": "A", "clip": {"length": 1, "tracks": [{"property": "colour.r", "curve": [[0, 1]]}]}})"),
         "field 'states[0].clip.tracks[0].property': unknown property 'colour.r'"},
    };
    Write("fine", good);
    AnimController& c = Make("fine");
    int n = 0;
    for (const Case& k : cases) {
        std::string name = "bad" + std::to_string(n++);
        Write(name, k.text);
        const std::string m = DataErrorOf([&] { c.SetController(name); });
        EXPECT_FALSE(m.empty()) << "no error for " << k.name;
        EXPECT_NE(m.find("data/anim/" + name + ".json"), std::string::npos) << k.name << ": " << m;
        EXPECT_NE(m.find(k.expected), std::string::npos) << k.name << ": " << m;
        // The controller keeps what it had.
        EXPECT_EQ(c.definition()->name(), "fine") << k.name;
    }
    EXPECT_THROW(c.SetController("absent"), DataError);
    // A failed load is not cached: once the file is fixed, it loads.
    Write("bad0", good);
    c.SetController("bad0");
    EXPECT_EQ(c.definition()->name(), "bad0");
}

TEST_F(Anim, TracksAnimateTheObjectAndItsDescendants) {
    UseRepoData();
    SceneObject& button = scene().CreateObject("button");
    button.transform().SetLocalScale({1, 1, 3});
    AnimController& pop = button.AddComponent<AnimController>();
    pop.SetController("button_pop");

    SceneObject& gun = scene().CreateObject("gun");
    gun.AddComponent<EventProbe>(rec, "gun", std::vector<std::string>{"MuzzleFlash"});
    AnimController& shoot = gun.AddComponent<AnimController>();
    shoot.SetController("gun");
    // The barrel is made after the controller was set: tracks find their targets when they first apply.
    SceneObject& barrel = scene().CreateObject("Barrel", &gun.transform());

    Frames(1);
    pop.SetTrigger("pop");
    shoot.SetTrigger("Shout");
    Frames(3); // 0.05 s into both clips
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"gun.MuzzleFlash@1"}));
    EXPECT_NEAR(barrel.transform().localPosition().z, -0.15f, 1e-4f);
    Frames(3); // 0.1 s: the pop's peak
    EXPECT_NEAR(button.transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(button.transform().localScale().y, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(button.transform().localScale().z, 3);
    // Popping again restarts the clip (it may re-enter itself).
    shoot.SetTrigger("Shout");
    Frames(1);
    EXPECT_EQ(rec.With("gun.MuzzleFlash").size(), 2u);
    Frames(30);
    EXPECT_TRUE(pop.IsInState("Rest"));
    EXPECT_TRUE(shoot.IsInState("Ready"));
    EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(barrel.transform().localPosition().z, 0.0f, 1e-5f);
}

TEST_F(Anim, SoldierExampleDrivesItsEvents) {
    UseRepoData();
    AnimController& c = Make("soldier", {"AttackEvent", "DownEvent", "UpEvent"});
    EventProbe& probe = *c.sceneObject().GetComponent<EventProbe>();
    // The dive's event clears "Down", as the soldier does.
    probe.hooks["DownEvent"] = [&c] { c.SetBool("Down", false); };
    ASSERT_TRUE(c.IsInState("Idle"));

    c.SetBool("isRunning", true);
    Frames(10);
    EXPECT_TRUE(c.IsInState("Run"));
    EXPECT_GT(c.transform().localPosition().y, 0.0f); // the run bobs

    c.SetBool("Attack", true);
    Frames(61); // one frame to switch, then two 0.5 s shot loops
    EXPECT_TRUE(c.IsInState("Attack"));
    EXPECT_EQ(rec.With("a.AttackEvent").size(), 2u);

    c.SetBool("Attack", false);
    c.SetBool("isRunning", false);
    c.SetBool("Down", true);
    Frames(2);
    EXPECT_TRUE(c.IsInState("Dive"));
    Frames(40);
    EXPECT_EQ(rec.With("a.DownEvent").size(), 1u);
    EXPECT_FALSE(c.GetBool("Down"));
    EXPECT_TRUE(c.IsInState("Crouch"));

    c.SetBool("Climb", true);
    Frames(40);
    EXPECT_EQ(rec.With("a.UpEvent").size(), 1u);
}

/*
 * Pins down when an engine calls a component's lifecycle methods, by stepping whole frames and
 * comparing the recorded calls. Entries have the form id.Call@frame, so one string comparison
 * checks which call ran, on which component and in which frame. Frames count from 0: calls made
 * before the first Frames(1) carry @0, as do those inside that frame, and code after it sees @1.
 * Several tests run one frame to get the starts out of the way, clear the recorder, and then look
 * only at what a single action causes.
 */
#include "platform/scene/Template.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A behaviour that writes every lifecycle call, with its name and the frame, into a recorder.
class Probe : public Behaviour {
public:
    // Keeps a reference to the recorder, so the recorder must outlive the probe, including its
    // OnDisable and OnDestroy calls at teardown.
    Probe(CallRecorder& r, std::string id) : rec(r), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Runs after the Update entry has been written, so whatever the hook causes appears behind
    // that entry in the record.
    std::function<void()> onUpdate;
    int configured = 0;

private:
    void Note(const char* what) {
        rec.Add(id_ + "." + what + "@" + std::to_string(Engine::Current()->frame()));
    }
    CallRecorder& rec;
    std::string id_;
};

// The builder runs at Instantiate, not here, so it holds its own copy of id but only a reference
// to rec. Instantiating "a" gives a root that records as "a" and a child that records as "aChild";
// the dot in a filter such as "a." keeps the child's calls out.
Template ProbeTemplate(CallRecorder& rec, std::string id) {
    return Template(id, [&rec, id](SceneObject& root) {
        root.AddComponent<Probe>(rec, id);
        // The child is made through the root's own scene, so the template works in whichever scene
        // it is instantiated.
        SceneObject& child =
            root.transform().sceneObject().scene().CreateObject(id + "Child", &root.transform());
        child.AddComponent<Probe>(rec, id + "Child");
    });
}
} // namespace

class Lifecycle : public EngineTest {
protected:
    // The scene goes before the recorder its probes write to.
    ~Lifecycle() override { engine.scenes().Unload(); }
    // Members of this class are destroyed before the base fixture that supplies the engine.
    // Without the unload in the destructor body, probes still alive at teardown would write to a
    // recorder that is already gone.
    CallRecorder rec;
};

TEST_F(Lifecycle, InstantiateWakesBeforeReturningAndStartsBeforeFirstUpdate) {
    SceneObject& obj = ProbeTemplate(rec, "a").Instantiate(scene(), {1, 2, 3}, Quaternion::identity());
    // Creation and enable ran for the whole tree before the call returned; start has not.
    EXPECT_EQ(rec.calls(),
              (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "aChild.Awake@0", "aChild.OnEnable@0"}));
    EXPECT_FALSE(obj.GetComponent<Probe>()->started());
    EXPECT_EQ(obj.transform().position(), Vector3(1, 2, 3));
    rec.Clear();
    Frames(1);
    // Fixed steps come first in a frame, but a component that has not started gets none.
    EXPECT_EQ(rec.With("a."), (std::vector<std::string>{"a.Start@0", "a.Update@0", "a.LateUpdate@0"}));
}

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsNextFrame) {
    SceneObject& host = scene().CreateObject("host");
    Probe& p = host.AddComponent<Probe>(rec, "host");
    Frames(1);
    // Guards against a second creation: the hook runs again in the next frame, and another "late"
    // probe would add its calls to the same filter.
    Probe* made = nullptr;
    p.onUpdate = [&] {
        if (!made) {
            made = &scene().CreateObject("late").AddComponent<Probe>(rec, "late");
            made->configured = 5; // set right after creation, before its start
        }
    };
    rec.Clear();
    Frames(2);
    auto late = rec.With("late.");
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_GE(late.size(), 4u);
    EXPECT_EQ(late[0], "late.Awake@1");
    EXPECT_EQ(late[1], "late.OnEnable@1");
    // The next frame: start, then (after any fixed steps) its first update.
    EXPECT_EQ(std::count(late.begin(), late.end(), "late.Start@2"), 1);
    // The new component must not join the update pass that created it, although its Awake and
    // OnEnable ran inside that pass.
    EXPECT_EQ(std::count(late.begin(), late.end(), "late.Update@1"), 0);
    auto start = std::find(late.begin(), late.end(), "late.Start@2");
    auto update = std::find(late.begin(), late.end(), "late.Update@2");
    EXPECT_LT(start, update);
}

TEST_F(Lifecycle, FrameOrderFixedStartUpdateRoutineLate) {
    SceneObject& host = scene().CreateObject("host");
    Probe& p = host.AddComponent<Probe>(rec, "p");
    // The routine is started from Start, so its first entry is written within that call; from then
    // on it resumes between Update and LateUpdate.
    struct Starter : Behaviour {
        CallRecorder* rec;
        Routine Loop() {
            for (;;) {
                rec->Add("routine@" + std::to_string(Engine::Current()->frame()));
                co_await WaitForNextFrame{};
            }
        }
        void Start() override { StartRoutine(Loop()); }
    };
    auto& s = host.AddComponent<Starter>();
    // Must be set before the first frame: Start runs Loop up to its first wait, and Loop writes
    // through this pointer. AddComponent does not call Start, which leaves room for the
    // assignment.
    s.rec = &rec;
    (void)p;
    // Frames 0 and 1 hold the starts and are cleared away, so the recorded run begins at frame 2
    // with steady frames only.
    Frames(2);
    rec.Clear();
    Frames(5);
    // Frames of 1/60 s against a fixed step of 0.02 s: frames 1 to 5 each hold one step (at 0.02, 0.04,
    // ... 0.1 s), frame 6 (at 7/60 s) none.
    EXPECT_EQ(rec.calls(),
              (std::vector<std::string>{"p.FixedUpdate@2", "p.Update@2", "routine@2", "p.LateUpdate@2",
                                        "p.FixedUpdate@3", "p.Update@3", "routine@3", "p.LateUpdate@3",
                                        "p.FixedUpdate@4", "p.Update@4", "routine@4", "p.LateUpdate@4",
                                        "p.FixedUpdate@5", "p.Update@5", "routine@5", "p.LateUpdate@5",
                                        "p.Update@6", "routine@6", "p.LateUpdate@6"}));
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameAndRefsReadAbsent) {
    SceneObject& obj = ProbeTemplate(rec, "d").Instantiate(scene());
    Ref<SceneObject> ref(obj);
    // Refers to a component on the child, to show that destroying the parent also empties
    // references into its subtree.
    Ref<Probe> childProbe(obj.transform().GetChild(0).sceneObject().GetComponent<Probe>());
    Frames(1);
    rec.Clear();
    // Destroy only schedules the removal, so the object and the probe whose hook is running stay
    // valid for the rest of the frame.
    obj.GetComponent<Probe>()->onUpdate = [&] { scene().Destroy(obj); };
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(ref.Get(), nullptr);
    // Both the parent and its child were updated this frame, then disabled and destroyed at its end.
    auto calls = rec.calls();
    // Gives the index of a call in the record, or calls.size() if it is absent. An absent
    // left-hand call therefore fails a less-than check, and the check on dChild.OnDestroy compares
    // with the size to prove that the call was made.
    auto pos = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
    EXPECT_LT(pos("dChild.LateUpdate@1"), pos("d.OnDisable@1"));
    EXPECT_LT(pos("d.OnDisable@1"), pos("d.OnDestroy@1"));
    EXPECT_NE(pos("dChild.OnDestroy@1"), static_cast<long>(calls.size()));
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyAfterDelayCountsScaledSeconds) {
    SceneObject& obj = scene().CreateObject("timed");
    Ref<SceneObject> ref(obj);
    // At 1/60 s a frame, 0.5 s is 30 frames at scale 1. The 60 frames at scale 0 would be a full
    // second of real time, so a delay measured in real time would already have run out.
    scene().Destroy(obj, 0.5f);
    engine.clock().SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(ref); // the clock stood still
    engine.clock().SetTimeScale(1);
    // 29 frames make about 0.483 s, just short of the delay.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1); // the 30th frame's end
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivationDisablesTreeAndStopsRoutinesButNotDelayedCalls) {
    struct Counter : Behaviour {
        int ticks = 0, invoked = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await WaitForNextFrame{};
            }
        }
        void Awake() override {
            // Invoke finds an operation by the name registered here. Awake runs inside
            // AddComponent on an active object, so the name is known before the test calls Invoke.
            ExposeOperation("Ping", [this] { ++invoked; });
        }
    };
    SceneObject& parent = scene().CreateObject("parent");
    SceneObject& child = scene().CreateObject("child", &parent.transform());
    auto& probe = child.AddComponent<Probe>(rec, "c");
    auto& counter = child.AddComponent<Counter>();
    Frames(1);
    RoutineHandle h = counter.StartRoutine(counter.Tick());
    // Due after 6 frames, well within the 10 run below, all of which pass while the object is
    // inactive.
    counter.Invoke("Ping", 0.1f);
    rec.Clear();
    parent.SetActive(false);
    // SetActive works at once and not at the end of the frame: the disable is recorded before
    // another frame runs.
    EXPECT_EQ(rec.calls(), std::vector<std::string>{"c.OnDisable@1"});
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(child.activeInHierarchy());
    int ticks = counter.ticks;
    Frames(10);
    EXPECT_EQ(counter.ticks, ticks);
    EXPECT_EQ(counter.invoked, 1); // delayed calls go on while inactive
    EXPECT_EQ(rec.With("c.Update").size(), 0u);
    // A search by type passes over inactive objects unless the second form asks for them with
    // true.
    EXPECT_EQ(scene().FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Counter>(true), &counter);
    parent.SetActive(true);
    // One frame ran before the deactivation and ten during it, hence frame 11. The last entry is
    // OnEnable, as Start does not run inside SetActive.
    EXPECT_EQ(rec.calls().back(), "c.OnEnable@11");
    (void)probe;
    // Starting a routine on an inactive object is refused.
    parent.SetActive(false);
    EXPECT_FALSE(counter.StartRoutine(counter.Tick()).IsRunning());
}

TEST_F(Lifecycle, DisablingComponentStopsUpdatesButNotRoutines) {
    struct R : Behaviour {
        int ticks = 0, updates = 0;
        void Update() override { ++updates; }
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await WaitForNextFrame{};
            }
        }
    };
    auto& r = scene().CreateObject("r").AddComponent<R>();
    Frames(1);
    r.StartRoutine(r.Tick());
    r.SetEnabled(false);
    Frames(5);
    // The one update came from the frame before the component was disabled.
    EXPECT_EQ(r.updates, 1);
    // StartRoutine itself runs Tick to its first wait, which gives 1, and the five frames add 5
    // more.
    EXPECT_EQ(r.ticks, 6);
}

TEST_F(Lifecycle, InactiveTemplateWakesOnFirstActivation) {
    // The probe is added while the root is still active, yet it is not woken: waking waits until
    // the builder has returned, and by then the root is inactive.
    Template t("sleeper", [&](SceneObject& root) {
        root.AddComponent<Probe>(rec, "s");
        root.SetActive(false);
    });
    SceneObject& obj = t.Instantiate(scene());
    EXPECT_TRUE(rec.calls().empty());
    Frames(1);
    EXPECT_TRUE(rec.calls().empty());
    // Activation wakes and enables within the call, so both entries carry the number of the frame
    // about to run.
    obj.SetActive(true);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"s.Awake@1", "s.OnEnable@1"}));
}

TEST_F(Lifecycle, SceneLoadTakesEffectAfterTheFrame) {
    std::vector<std::string> built;
    engine.scenes().SetBuildList({{"Boot",
                                   [&](Scene& s) {
                                       built.push_back("Boot");
                                       s.CreateObject("b");
                                   }},
                                  {"Level", [&](Scene& s) {
                                       built.push_back("Level");
                                       s.CreateObject("l");
                                   }}});
    // Outside a frame the load happens at once and runs the Boot builder, so scene() below is
    // already the new scene.
    ASSERT_TRUE(engine.scenes().LoadSceneNow(0));
    auto& obj = scene().CreateObject("host");
    auto& p = obj.AddComponent<Probe>(rec, "old");
    Frames(1);
    // After the frame in which this hook runs, the old scene is gone, so neither p nor obj may be
    // used again.
    p.onUpdate = [&] {
        engine.scenes().LoadScene(1);
        // Still the old scene for the rest of this frame.
        EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    };
    Frames(1);
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(built, (std::vector<std::string>{"Boot", "Level"}));
    EXPECT_NE(scene().Find("l"), nullptr);
    EXPECT_EQ(scene().Find("host"), nullptr);
    auto old = rec.With("old.");
    EXPECT_EQ(old.back(), "old.OnDestroy@1");
    // The build list has only the indices 0 and 1; an index outside it is refused with false.
    EXPECT_FALSE(engine.scenes().LoadScene(7));
}

TEST_F(Lifecycle, FocusLostAndRegainedPauseAndResumeTheApplication) {
    struct Pausable : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    };
    auto& p = scene().CreateObject("p").AddComponent<Pausable>();
    auto& off = scene().CreateObject("off").AddComponent<Pausable>();
    off.SetEnabled(false);
    // The second frame runs without a new event, which shows that losing focus is reported once
    // and not again in each frame spent without it.
    engine.inputQueue().Push({InputEvent::Type::FocusLost});
    Frames(1);
    Frames(1);
    engine.inputQueue().Push({InputEvent::Type::FocusGained});
    Frames(1);
    EXPECT_EQ(p.seen, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(off.seen.empty());
}

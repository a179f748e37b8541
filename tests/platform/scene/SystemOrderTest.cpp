/*
 * Checks the order in which one frame calls the hooks of a scene's systems and behaviours.
 * Recording systems, two of them at the same place, and one behaviour with a routine write to a
 * shared CallRecorder through a global pointer. The fixture sets that pointer before the test body
 * runs and clears it only after unloading the scene. The test then compares all the calls of one
 * frame with a list built hook by hook.
 */
#include "platform/scene/SystemOrder.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Global because GetSystem is called without arguments, so the systems get no recorder handed in.
// The hooks use it without a null check, so it must be set whenever a frame runs.
CallRecorder* gRec = nullptr;

// A system that records each of its hooks, standing at the place of the named system.
template <int Order, int Id = 0>
class RecordingSystem : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return Order; }
    void OnFixedStep(float) override { Note("fixed"); }
    void OnPreUpdate() override { Note("preUpdate"); }
    void OnAnimate(float) override { Note("animate"); }
    void OnLateUpdate(float) override { Note("lateUpdate"); }
    void OnPreDraw() override { Note("preDraw"); }
    void OnEndOfFrame() override { Note("endOfFrame"); }

private:
    // With Id 1 an order of 40 would give "40b.animate" instead of "40.animate", which tells two
    // systems at one place apart.
    void Note(const char* hook) { gRec->Add(std::to_string(Order) + (Id ? "b" : "") + "." + hook); }
};

class RecordingBehaviour : public Behaviour {
public:
    void FixedUpdate() override { gRec->Add("FixedUpdate"); }
    void Update() override { gRec->Add("Update"); }
    void LateUpdate() override { gRec->Add("LateUpdate"); }
    void Start() override { StartRoutine(Loop()); }

private:
    static Routine Loop() {
        for (;;) {
            // Waits before it records, so the frame that starts the routine adds no "routine"
            // entry.
            co_await WaitForNextFrame{};
            gRec->Add("routine");
        }
    }
};
} // namespace

class SystemOrderTest : public EngineTest {
protected:
    SystemOrderTest() { gRec = &rec; }
    ~SystemOrderTest() override {
        // The engine belongs to the base class and outlives rec, so the scene goes while the
        // recorder is still there.
        engine.scenes().Unload();
        gRec = nullptr;
    }
    CallRecorder rec;
};

TEST_F(SystemOrderTest, HooksRunInTheDeclaredOrderWhateverTheCreationOrder) {
    using namespace SystemOrder;
    // Made in the reverse of their order, and two at the same place (those keep their creation order).
    scene().GetSystem<RecordingSystem<Bookkeeping>>();
    scene().GetSystem<RecordingSystem<Audio>>();
    scene().GetSystem<RecordingSystem<Particles>>();
    scene().GetSystem<RecordingSystem<Tweens>>();
    scene().GetSystem<RecordingSystem<Tweens, 1>>();
    scene().GetSystem<RecordingSystem<Animation>>();
    scene().GetSystem<RecordingSystem<WorldPicking>>();
    scene().GetSystem<RecordingSystem<PointerDispatch>>();
    scene().GetSystem<RecordingSystem<Physics>>();
    scene().CreateObject("b").AddComponent<RecordingBehaviour>();
    Frames(1);
    rec.Clear();
    Frames(1); // frame 1 holds a fixed step (at 0.02 s)
    const std::string ph = std::to_string(Physics), pd = std::to_string(PointerDispatch),
                      wp = std::to_string(WorldPicking), an = std::to_string(Animation),
                      tw = std::to_string(Tweens), pa = std::to_string(Particles), au = std::to_string(Audio),
                      bk = std::to_string(Bookkeeping);
    std::vector<std::string> hooks;
    // Appends one hook's share of the frame: behaviour calls before, the nine systems in order,
    // behaviour calls after. Six steps give 54 system entries and four others.
    auto step = [&](const std::string& hook, std::vector<std::string> before,
                    std::vector<std::string> after) {
        hooks.insert(hooks.end(), before.begin(), before.end());
        for (const std::string& s : {ph, pd, wp, an, tw, tw + "b", pa, au, bk})
            hooks.push_back(s + "." + hook);
        hooks.insert(hooks.end(), after.begin(), after.end());
    };
    step("fixed", {"FixedUpdate"}, {});
    step("preUpdate", {}, {"Update", "routine"});
    step("animate", {}, {});
    step("lateUpdate", {}, {"LateUpdate"});
    step("preDraw", {}, {});
    step("endOfFrame", {}, {});
    EXPECT_EQ(rec.calls(), hooks);
}

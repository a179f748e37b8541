#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Notes start, fixed update and update with the frame; runs `onStart` in its start.
struct Starter : Behaviour {
    CallRecorder* rec = nullptr;
    std::string id;
    std::function<void()> onStart;
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }

private:
    void Note(const char* what) {
        rec->Add(id + "." + what + "@" + std::to_string(Engine::Current()->frame()));
    }
};

class StartOrder : public EngineTest {
protected:
    ~StartOrder() override { engine.scenes().Unload(); }
    Starter& Make(const std::string& id) {
        Starter& s = scene().CreateObject(id).AddComponent<Starter>();
        s.rec = &rec;
        s.id = id;
        return s;
    }
    CallRecorder rec;
};
} // namespace

TEST_F(StartOrder, NoFixedUpdateBeforeStart) {
    engine.clock().SetFixedDeltaTime(1.0f / 120.0f); // two fixed steps in every frame
    Frames(1);
    Make("late");
    Frames(2);
    // Frame 1's fixed steps come before its start: the component gets them only from frame 2.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"late.Start@1", "late.Update@1", "late.FixedUpdate@2",
                                                     "late.FixedUpdate@2", "late.Update@2"}));
}

TEST_F(StartOrder, AComponentMadeDuringAnothersStartStartsNextFrame) {
    engine.clock().SetFixedDeltaTime(1.0f); // no fixed steps in these frames
    Make("first").onStart = [this] { Make("made"); };
    Frames(2);
    EXPECT_EQ(rec.With("made."), (std::vector<std::string>{"made.Start@1", "made.Update@1"}));
    EXPECT_EQ(rec.With("first."),
              (std::vector<std::string>{"first.Start@0", "first.Update@0", "first.Update@1"}));
}

/*
 * Switches an object off and on again through the delayed SetActive while game time is paused, and
 * checks the flag and the callbacks together. Probe writes its enable and disable calls to the
 * fixture's recorder.
 */
#include "shared/helpers/SceneObjectExtensions.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using Keldo::Helpers::SceneObjectExtensions;
using namespace platform;

namespace {

struct Probe : Behaviour {
    explicit Probe(CallRecorder& r) : calls(&r) {}
    void OnEnable() override { calls->Add("enable"); }
    void OnDisable() override { calls->Add("disable"); }
    CallRecorder* calls;
};
struct Owner : Behaviour {};

class SceneObjectSetActive : public EngineTest {
protected:
    // Unloads the scene while calls still exists, since Probe keeps a raw pointer to it and may
    // report a disable during teardown.
    ~SceneObjectSetActive() override { engine.scenes().Unload(); }
    CallRecorder calls;
};

} // namespace

TEST_F(SceneObjectSetActive, ActivatesAndDeactivatesAfterRealSeconds) {
    Owner& owner = scene().CreateObject("owner").AddComponent<Owner>();
    SceneObject& target = scene().CreateObject("target");
    target.AddComponent<Probe>(calls);
    engine.clock().SetTimeScale(0); // paused: real time still runs
    // Drops what was recorded during setup, so the final list holds just the two switches.
    calls.Clear();

    SceneObjectExtensions::SetActive(target, false, owner, 0.25f);
    Frames(12); // 0.2 s
    EXPECT_TRUE(target.activeSelf());
    Frames(6);
    EXPECT_FALSE(target.activeSelf());

    SceneObjectExtensions::SetActive(target, true, owner, 0.25f);
    Frames(18);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_EQ(calls.calls(), (std::vector<std::string>{"disable", "enable"}));
}

/*
 * Runs a scene of randomly wandering objects in a fresh engine and reduces its end state to one
 * hash, so that whole runs can be compared as single numbers. The same seed, script and frame
 * count must give the same hash. Another seed or one more frame must change it.
 */
#include "platform/scene/StateHash.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Wanders randomly, spawns and destroys children: enough to show any order or randomness leak.
struct Wanderer : Behaviour {
    void Update() override {
        Random& r = Random::Current();
        // Declarators are evaluated in order, so dx is drawn before dz; as arguments of one call
        // the order would not be fixed.
        float dx = r.Range(-1.0f, 1.0f), dz = r.Range(0.0f, 1.0f);
        transform().Translate(Vector3{dx, 0, dz} * Clock::Current().deltaTime());
        if (r.Range(0, 10) == 0) {
            SceneObject& c = scene().CreateObject("spark", &transform());
            c.transform().SetLocalPosition(r.InsideUnitSphere());
            scene().Destroy(c, r.Range(0.1f, 0.5f));
        }
    }
};

uint64_t RunScene(uint64_t seed, int frames, const std::string& script) {
    Engine e(Engine::Options{seed, false});
    std::string err;
    auto s = InputScript::Parse(script, "script", &err);
    e.SetScript(std::move(*s));
    e.scenes().LoadSceneNow("d", [](Scene& sc) {
        for (int i = 0; i < 20; ++i) sc.CreateObject("w" + std::to_string(i)).AddComponent<Wanderer>();
    });
    e.RunFrames(frames);
    return StateHash(e);
}
} // namespace

TEST(Determinism, SameSeedAndInputGiveTheSameStateHash) {
    const std::string script = "5 tap 10 10\n30 key Space\n";
    uint64_t a = RunScene(7, 300, script), b = RunScene(7, 300, script);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunScene(8, 300, script));
    EXPECT_NE(a, RunScene(7, 301, script));
}

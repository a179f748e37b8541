/*
 * Checks what happens when a scene is loaded or unloaded from inside a frame that is still
 * updating that scene. A load from the build list is put off to the end of the frame with a
 * warning, an ad hoc load throws, and an unload aborts the process. The tests trigger each case
 * from a component's Update, with scene "first" active.
 */
#include "support/EngineFixture.h"
#include <stdexcept>

using namespace platform;

namespace {
// Runs a function in its update.
struct OnUpdate : Behaviour {
    std::function<void()> fn;
    void Update() override {
        if (fn) fn();
    }
};

// Notes the name of the active scene each time it updates.
struct SceneWatcher : Behaviour {
    std::vector<std::string>* seen = nullptr;
    void Update() override { seen->push_back(SceneManager::Current().activeScene().name()); }
};

class SceneLoad : public EngineTest {
protected:
    SceneLoad() {
        engine.scenes().SetBuildList({{"first", nullptr}, {"second", nullptr}});
        engine.scenes().LoadSceneNow(0);
        // Subscribed after the initial load, so the list holds only warnings raised from here on.
        logId = engine.log().Subscribe([this](LogType t, const std::string& m, const std::string&) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
    }
    // The callback writes to warnings, which is destroyed before the base fixture with the engine;
    // a message logged during engine teardown would otherwise reach a dead vector.
    ~SceneLoad() override { engine.log().Unsubscribe(logId); }
    std::vector<std::string> warnings;
    int logId = 0;
};
} // namespace

TEST_F(SceneLoad, LoadNowInsideAFrameWaitsForTheFrameEndAndSaysSo) {
    std::vector<std::string> seen;
    scene().CreateObject("loader").AddComponent<OnUpdate>().fn = [&] {
        EXPECT_TRUE(engine.scenes().LoadSceneNow(1));
    };
    // Created after the loader so that it updates after the load request, which is the moment the
    // test wants to observe.
    scene().CreateObject("watcher").AddComponent<SceneWatcher>().seen = &seen;
    Frames(1);
    // The watcher updates after the loader, still in the scene the frame walks.
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_EQ(engine.activeScene().name(), "second");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("LoadSceneNow(1) inside a frame"), std::string::npos) << warnings[0];
}

TEST_F(SceneLoad, AnAdHocLoadNowInsideAFrameIsRefused) {
    bool refused = false;
    scene().CreateObject("loader").AddComponent<OnUpdate>().fn = [&] {
        // Caught inside the update, so the exception does not travel through the engine's frame.
        try {
            engine.scenes().LoadSceneNow("elsewhere", nullptr);
        } catch (const std::logic_error&) {
            refused = true;
        }
    };
    Frames(1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(engine.activeScene().name(), "first");
}

TEST_F(SceneLoad, DestroyingTheSceneWhileAFrameWalksItAborts) {
    scene().CreateObject("unloader").AddComponent<OnUpdate>().fn = [&] { engine.scenes().Unload(); };
    // The death check runs the frame in a child process, so this process never unloads its scene
    // and tears down normally.
    EXPECT_DEATH(Frames(1), "scene 'first' destroyed while a frame walks it");
}

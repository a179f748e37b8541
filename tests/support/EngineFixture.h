#pragma once
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/storage/PrefsStore.h"
#include <gtest/gtest.h>

// An engine with an empty ad-hoc scene, quiet log, headless frames of 1/60 s, and an empty in-memory prefs
// store of the test's own, so no test sees another's saved values.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(platform::Engine::Options{1, false, &prefs}) {
        engine.scenes().LoadSceneNow("test", nullptr);
    }
    platform::Scene& scene() { return engine.activeScene(); }
    void Frames(int n) { engine.RunFrames(n); }

    platform::PrefsStore prefs = platform::PrefsStore::InMemory();
    platform::Engine engine;
};

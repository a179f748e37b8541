#pragma once
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include <gtest/gtest.h>

// An engine with an empty ad-hoc scene, quiet log, headless frames of 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(platform::Engine::Options{1, false}) {
        engine.scenes().LoadSceneNow("test", nullptr);
    }
    platform::Scene& scene() { return engine.activeScene(); }
    void Frames(int n) { engine.RunFrames(n); }

    platform::Engine engine;
};

#pragma once
#include "support/EngineFixture.h"

// An engine test that names its empty in-memory store `store` and tears the scene down before it.
class StoreTest : public EngineTest {
protected:
    ~StoreTest() override { engine.scenes().Unload(); }

    platform::PrefsStore& store = prefs;
};

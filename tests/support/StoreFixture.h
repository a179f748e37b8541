#pragma once
#include "platform/storage/PrefsStore.h"
#include "support/EngineFixture.h"

// An engine test with an empty in-memory store of its own installed as the current one.
class StoreTest : public EngineTest {
protected:
    StoreTest() { platform::PrefsStore::SetCurrent(&store); }
    ~StoreTest() override {
        engine.scenes().Unload();
        platform::PrefsStore::SetCurrent(nullptr);
    }

    platform::PrefsStore store = platform::PrefsStore::InMemory();
};

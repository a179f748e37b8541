#pragma once
#include "content/SceneList.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Engine.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/storage/PrefsStore.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// An engine with the game's build list, an empty store of its own, an analytics recorder and the repo's
// data; a level scene can be opened directly. Nothing spawns until a test says so (no tap is given).
class LevelTest : public ::testing::Test {
public:
    explicit LevelTest(uint64_t seed = 1)
        : engine(platform::Engine::Options{seed, false, &store, &analytics}) {
        const char* src = std::getenv("TF_SOURCE_DIR");
        platform::DataFiles::SetRoot(src ? std::filesystem::path(src) / "data" : std::filesystem::path());
        engine.scenes().SetBuildList(content::SceneList());
    }

    // Opens a level scene (storing it as the level to play, so it stays) and runs its start-up frame.
    void OpenLevel(int level) {
        SaveLoadManager::SetLastPlayedLevel(level);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(level));
        Frames(1);
    }
    platform::Scene& scene() { return engine.activeScene(); }
    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    template <class T>
    T& Find() {
        T* t = scene().FindObjectOfType<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    InGameUI& ui() { return Find<InGameUI>(); }
    SpawnManager& spawner() { return Find<SpawnManager>(); }
    TowerBehaviour& tower(bool side) {
        for (TowerBehaviour* t : scene().FindObjectsOfType<TowerBehaviour>())
            if (t->side == side) return *t;
        ADD_FAILURE() << "no tower of that side";
        return *scene().FindObjectOfType<TowerBehaviour>();
    }
    // Creates a soldier through the spawn manager and puts it at (x, 0, z) on its lane, marching.
    SoldierBehaviour& Soldier(int index, bool side, float x, float z) {
        spawner().SpawnSoldier(index, side);
        SoldierBehaviour& s = *spawner().NewSoldier;
        s.transform().SetPosition({x, 0, z});
        PlaceOnLane(s, x);
        return s;
    }
    static void PlaceOnLane(SoldierBehaviour& s, float x);
    void Key(platform::KeyCode k) {
        engine.inputQueue().Push({platform::InputEvent::Type::KeyDown, 0, k, 0, 0});
        Frames(1);
        engine.inputQueue().Push({platform::InputEvent::Type::KeyUp, 0, k, 0, 0});
        Frames(1);
    }

    platform::PrefsStore store = platform::PrefsStore::InMemory();
    platform::AnalyticsRecorder analytics;
    platform::Engine engine;
};

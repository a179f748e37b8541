#include "content/SceneList.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "support/OffscreenShots.h"
#include <gtest/gtest.h>

using namespace platform;
using shots::Share;

namespace {

TowerBehaviour* TowerOf(Scene& s, bool side) {
    for (TowerBehaviour* t : s.FindObjectsOfType<TowerBehaviour>())
        if (t->side == side) return t;
    return nullptr;
}

// Plays level 1 headless for 40 s from the first tap, when the two sides meet mid-lane, gives both towers a
// hit so their health bars show, then draws one frame offscreen and keeps it.
Screenshot RenderBattle(int width, int height) {
    PrefsStore store = PrefsStore::InMemory();
    Screenshot shot;
    {
        Engine engine(Engine::Options{3, false, &store});
        engine.scenes().SetBuildList(content::SceneList());
        EXPECT_TRUE(engine.scenes().LoadSceneNow(0));
        engine.RunFrames(3);
        using T = InputEvent::Type;
        engine.inputQueue().Push({T::PointerDown, 0, KeyCode::None, 200, 400});
        engine.Frame();
        engine.inputQueue().Push({T::PointerUp, 0, KeyCode::None, 200, 400});
        engine.RunFrames(40 * 60);
        for (bool side : {true, false})
            if (TowerBehaviour* tower = TowerOf(engine.activeScene(), side)) tower->TakeDamage(120);
        if (WindowBackend* window = shots::AttachOffscreenWindow(engine, width, height)) {
            engine.RunFrames(2);
            shot = shots::CaptureFrame(engine, *window, "battle_" + shots::SizeName(width, height));
        }
    }
    return shot;
}

bool Blue(Color c) {
    return c.b > 0.45f && c.b > c.r + 0.25f && c.b > c.g + 0.15f;
}
bool Orange(Color c) {
    return c.r > 0.7f && c.g > 0.25f && c.g < c.r - 0.25f && c.b < 0.3f;
}
bool BarGreen(Color c) {
    return c.g > 0.7f && c.r < 0.45f && c.b < 0.55f;
}
bool BarRed(Color c) {
    return c.r > 0.85f && c.g < 0.3f && c.b < 0.3f;
}

TEST(Battle, ScreenshotShowsBothSidesFightingAndAHurtTowersHealthBar) {
    TF_SKIP_WITHOUT_DISPLAY();
    Screenshot s = RenderBattle(540, 960);
    ASSERT_FALSE(s.empty());
    // Soldiers of both sides on the open lane between the bases (where nothing else has their colours).
    EXPECT_GT(Share(s, 0.25f, 0.22f, 0.75f, 0.75f, Blue), 0.0008);
    EXPECT_GT(Share(s, 0.25f, 0.22f, 0.75f, 0.75f, Orange), 0.0008);
    // The player's tower at the bottom shows a green health bar, the enemy's at the top a red one.
    EXPECT_GT(Share(s, 0.35f, 0.8f, 0.65f, 0.95f, BarGreen), 0.003);
    EXPECT_GT(Share(s, 0.35f, 0.08f, 0.65f, 0.16f, BarRed), 0.003);
    EXPECT_EQ(Share(s, 0.35f, 0.8f, 0.65f, 0.95f, BarRed), 0.0);
}

} // namespace

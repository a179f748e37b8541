#include "content/ProjectileRecipes.h"
#include "content/SceneList.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "support/OffscreenShots.h"
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
using shots::ShareAround;

namespace {

// Fire orange, not the sand of the lane.
bool Fiery(Color c) {
    return c.r > 0.8f && c.b < 0.3f && c.g < c.r - 0.15f;
}
// The rocket's grey body and its pale smoke: little colour, neither grass nor sand.
bool Greyish(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.09f && hi > 0.2f;
}

} // namespace

TEST(FieldScreenshot, ARocketInFlightAndABombStrikeLanding) {
    TF_SKIP_WITHOUT_DISPLAY();
    const char* src = std::getenv("TF_SOURCE_DIR");
    DataFiles::SetRoot(src ? std::filesystem::path(src) / "data" : std::filesystem::path());
    PrefsStore store = PrefsStore::InMemory();
    {
        Engine engine(Engine::Options{1, false, &store});
        engine.scenes().SetBuildList(content::SceneList());
        SaveLoadManager::SetLastPlayedLevel(1);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(content::SceneIndexOf("Level1")));
        WindowBackend* window = shots::AttachOffscreenWindow(engine, 540, 960);
        ASSERT_TRUE(window);
        engine.RunFrames(2);
        Scene& scene = engine.activeScene();
        scene.FindObjectOfType<InGameUI>()->StartLevel();
        SpawnManager& spawner = *scene.FindObjectOfType<SpawnManager>();
        spawner.spawn = false;
        spawner.SpawnSoldier(0, false);
        SoldierBehaviour& target = *spawner.NewSoldier;
        target.transform().SetPosition({4, 0, 30});
        engine.RunFrames(2);

        Template strikeTemplate = content::Strikes::Skills()[0];
        BombBehaviour& strike =
            *strikeTemplate.Instantiate(scene, {-1.5f, 0, 20}, {}).GetComponent<BombBehaviour>();
        strike.SetSide(true);
        Ref<BombBehaviour> strikeRef(strike);
        Template rocketTemplate = content::ProjectileTemplates::Make(true).rocket;
        Ref<RocketAmmo> rocket;
        // The rocket goes up as the first bomb nears the ground; the picture is taken as the bomb's blast
        // flares, with the rocket half way.
        int sinceBlast = -1;
        for (int frame = 0; frame < 600 && sinceBlast < 5; ++frame) {
            engine.Frame();
            if (!rocket && strike.bomb && strike.bomb->transform().position().y < 10) {
                rocket = rocketTemplate.Instantiate(scene, {-4, 1.5f, 8}, {}).GetComponent<RocketAmmo>();
                rocket->StartRocketLaunchEnemy(target.sceneObject(), &target, 1, 1);
            }
            if (sinceBlast >= 0)
                ++sinceBlast;
            else if (strike.transform().childCount() > 1)
                sinceBlast = 0;
        }
        ASSERT_GE(sinceBlast, 0) << "no bomb landed";
        ASSERT_TRUE(rocket) << "the rocket is no longer in flight";
        Screenshot shot = shots::CaptureFrame(engine, *window, "field");
        ASSERT_TRUE(rocket);
        Vector3 rocketAt = rocket->transform().position();
        Vector3 blastAt = strike.transform().GetChild(1).position() + Vector3{0, 0.8f, 0};
        ASSERT_FALSE(shot.empty());
        Camera& cam = *Camera::main();
        Vector3 r = cam.WorldToScreenPoint(rocketAt);
        Vector3 b = cam.WorldToScreenPoint(blastAt);
        // The fireball glows where the bomb fell; the rocket and its smoke stand out of the field mid-air.
        EXPECT_GT(ShareAround(shot, b, 14, 14, Fiery), 0.15) << "blast at " << b.x << "," << b.y;
        EXPECT_GT(ShareAround(shot, r, 8, 8, Greyish), 0.1) << "rocket at " << r.x << "," << r.y;
        EXPECT_GT(rocketAt.y, 1.0f); // in the air, between its start and the ground it dives to
        EXPECT_GT((rocketAt - Vector3{-4, 1.5f, 8}).Magnitude(), 3.0f);
        // Elsewhere on the lane there is neither.
        Vector3 plain = cam.WorldToScreenPoint({3, 0, 14});
        EXPECT_LT(ShareAround(shot, plain, 14, 14, Fiery), 0.01);
        EXPECT_LT(ShareAround(shot, plain, 8, 8, Greyish), 0.05);
        engine.scenes().Unload();
    }
}

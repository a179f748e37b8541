// Currency pick-ups in a level: they land on the ground but pass through each other, the soldiers and the
// fallen, so that a heap of coins dropped where a crowd fell costs no contacts but the ground's.
#include "LevelRun.h"
#include "content/CurrencyCounters.h"
#include "game/GameLayers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include <gtest/gtest.h>

using namespace platform;

TEST(PickUps, CoinsDroppedOnOnePointLandTogetherWithoutPushingEachOtherApart) {
    LevelRun run(1);
    Scene& s = run.engine().activeScene();
    const Template coin = content::PickUpTemplate(CurrencyTypes::Coins, content::PickUpTuning::Load());
    const Vector3 drop{0.5f, 3, 20};
    // Bodies of both sides' soldiers and of the fallen, one above the other under the drop point.
    const int layers[] = {GameLayers::Player, GameLayers::Enemy, GameLayers::Fallen};
    for (int i = 0; i < 3; ++i) {
        SceneObject& body = s.CreateObject("body");
        body.SetLayer(layers[i]);
        body.transform().SetPosition({drop.x, 1.0f + 0.6f * static_cast<float>(i), drop.z});
        body.AddComponent<BoxCollider>().SetSize({2, 0.4f, 2});
    }
    SceneObject* coins[3];
    for (SceneObject*& c : coins) {
        c = &coin.Instantiate(s, drop, Quaternion{});
        c->SetActive(true);
    }
    run.engine().RunFrames(120);
    const Vector3 first = coins[0]->transform().position();
    EXPECT_LT(first.y, drop.y - 1); // it fell
    EXPECT_LT(first.y, 0.8f);       // through the bodies
    EXPECT_GT(first.y, -0.5f);      // and lies on the ground
    for (SceneObject* c : coins)
        EXPECT_LT(Vector3::Distance(c->transform().position(), first), 1e-4f);
}

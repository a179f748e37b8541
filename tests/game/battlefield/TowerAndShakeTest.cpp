#include "../LevelFixture.h"
#include "content/LevelLayout.h"
#include "game/battlefield/CameraShake.h"
#include "platform/core/Clock.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"

namespace {

class Towers : public LevelTest {
protected:
    void SetUp() override { OpenLevel(3); }
    int Sent(platform::AnalyticsEvent::Type type) const {
        int n = 0;
        for (auto& e : analytics.events())
            n += e.type == type;
        return n;
    }
};

// Both towers take the health the level's file gives; a tower the level sets nothing for follows the
// scene number.
TEST_F(Towers, HealthFollowsTheLevelsFileOrTheSceneNumber) {
    const int health = content::LevelLayout::Load(3).difficulty.towerHealth;
    EXPECT_EQ(tower(true).totalHealth, health);
    EXPECT_EQ(tower(false).currentHealth, health);
    TowerBehaviour& t = tower(false);
    t.levelHealth.reset();
    t.HealthCalculate();
    EXPECT_EQ(t.totalHealth, 900);
    EXPECT_EQ(t.currentHealth, 900);
    EXPECT_EQ(TowerBehaviour::HealthFor(0), 300);
    EXPECT_EQ(TowerBehaviour::HealthFor(10), 2300);
}

TEST_F(Towers, FallsOnlyBelowZeroAndOnlyOnce) {
    TowerBehaviour& enemy = tower(false);
    TowerBehaviour& player = tower(true);
    // Exactly zero: an empty bar, the canvas as it was (never shown by a hit of full health), no fall.
    enemy.TakeDamage(enemy.totalHealth);
    EXPECT_EQ(enemy.currentHealth, 0);
    EXPECT_FLOAT_EQ(enemy.healthSlider->value(), 0);
    EXPECT_FALSE(enemy.towerCanvas->activeSelf());
    EXPECT_FALSE(ui().levelFinished);
    EXPECT_FALSE(enemy.fallen());
    // The next hit takes it below zero: clamped, the win sequence starts.
    enemy.TakeDamage(1);
    EXPECT_EQ(enemy.currentHealth, 0);
    EXPECT_TRUE(enemy.fallen());
    EXPECT_TRUE(ui().levelFinished);
    EXPECT_EQ(Sent(platform::AnalyticsEvent::Type::LevelCompleted), 1);
    // More hits, and the other tower falling after the level is finished, start nothing more.
    enemy.TakeDamage(50);
    player.TakeDamage(player.totalHealth + 1);
    EXPECT_EQ(player.currentHealth, 0);
    EXPECT_FALSE(player.towerCanvas->activeSelf());
    EXPECT_FALSE(player.fallen());
    Seconds(4);
    EXPECT_EQ(Sent(platform::AnalyticsEvent::Type::LevelCompleted), 1);
    EXPECT_EQ(Sent(platform::AnalyticsEvent::Type::LevelFailed), 0);
    // The fallen tower broke apart and settled the battle with a win.
    EXPECT_TRUE(enemy.towerPieces->activeSelf());
    EXPECT_FALSE(enemy.Tent->activeSelf());
    EXPECT_FALSE(enemy.towerSoldier) << "the guard died with its tower and was removed";
    EXPECT_TRUE(ui().gameEnded);
    EXPECT_TRUE(ui().levelCompletePanel->activeSelf());
}

TEST_F(Towers, AHurtTowerShowsItsHealthBar) {
    TowerBehaviour& t = tower(true);
    EXPECT_FALSE(t.towerCanvas->activeSelf());
    t.TakeDamage(t.totalHealth / 10);
    EXPECT_TRUE(t.towerCanvas->activeSelf());
    EXPECT_NEAR(t.healthSlider->value(), 0.9f, 1e-6f);
    // A hit of 0 still flashes the tower.
    Frames(2);
    t.TakeDamage(0);
    EXPECT_EQ(t.towerMesh->sharedMaterial(), t.towerMats[1]);
    Frames(2);
    EXPECT_EQ(t.towerMesh->sharedMaterial(), t.towerMats[0]);
}

// Pressing on the tower: before the start only hides the hold slider; once it is the trenches' target the
// slider fills in half a second; letting go early stops it.
TEST_F(Towers, PressingTheTargetTowerFillsItsHoldSlider) {
    TowerBehaviour& t = tower(false);
    platform::Vector3 at =
        platform::Camera::main()->WorldToScreenPoint(t.transform().position() + platform::Vector3{0, 2, 0});
    using T = platform::InputEvent::Type;
    auto down = [&] { engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, at.x, at.y}); };
    auto up = [&] { engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, at.x, at.y}); };
    t.trenchesCanvas->SetActive(true);
    ui().tapToStartPanel->SetActive(false); // let the press reach the world
    down();
    Frames(1);
    EXPECT_FALSE(t.trenchesCanvas->activeSelf()) << "the level has not started";
    up();
    Frames(1);
    ui().StartLevel();
    t.SelectTower(true);
    down();
    Frames(1);
    EXPECT_TRUE(t.trenchesCanvas->activeSelf());
    Seconds(0.2f);
    up();
    Frames(1);
    EXPECT_FALSE(t.trenchesCanvas->activeSelf());
    EXPECT_LT(t.FlagSlider->value(), 0.6f);
    down();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(t.FlagSlider->value(), 1);
    EXPECT_FALSE(t.trenchesCanvas->activeSelf());
    up();
    Frames(1);
}

TEST_F(Towers, CameraShakeDecaysLinearlyAndHoldsWhilePaused) {
    CameraShake* shake = CameraShake::Instance();
    ASSERT_NE(shake, nullptr);
    shake->ShakeCamera(3, 0.5f);
    EXPECT_FLOAT_EQ(shake->amplitude(), 3);
    Frames(15);
    EXPECT_NEAR(shake->amplitude(), 1.5f, 0.01f);
    // Paused: the amplitude holds.
    platform::Clock::Current().SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(shake->amplitude(), 1.5f, 0.01f);
    platform::Clock::Current().SetTimeScale(1);
    Frames(15);
    EXPECT_FLOAT_EQ(shake->amplitude(), 0);
    Frames(5);
    EXPECT_FLOAT_EQ(shake->amplitude(), 0);
    // A new shake replaces a running one with its own intensity and length.
    shake->ShakeCamera(3, 0.5f);
    Frames(15);
    shake->ShakeCamera(2, 1.0f);
    EXPECT_FLOAT_EQ(shake->amplitude(), 2);
    Frames(30);
    EXPECT_NEAR(shake->amplitude(), 1.0f, 0.01f);
}

TEST_F(Towers, ADyingVehicleShakesTheCamera) {
    SoldierBehaviour& tank = Soldier(3, false, 0, 40);
    tank.Dead();
    EXPECT_FLOAT_EQ(CameraShake::Instance()->amplitude(), 2);
}

} // namespace

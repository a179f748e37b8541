#include "../LevelFixture.h"
#include "content/BattleReport.h"
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/soldiers/SoldierCombat.h"
#include "platform/core/Screen.h"
#include "platform/scene/StateHash.h"
#include <vector>

using platform::AnalyticsEvent;
using Type = AnalyticsEvent::Type;

namespace {

class LevelFlow : public LevelTest {
protected:
    // Boots as the program does: scene 0, which opens the stored level.
    void Boot() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(0));
        Frames(2);
    }
    void Tap() {
        using T = platform::InputEvent::Type;
        engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, 270, 480});
        Frames(1);
        engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, 270, 480});
        Frames(1);
    }
    std::vector<AnalyticsEvent> Events(Type t) const {
        std::vector<AnalyticsEvent> out;
        for (auto& e : analytics.events())
            if (e.type == t) out.push_back(e);
        return out;
    }
};

TEST_F(LevelFlow, AFirstLaunchPlaysSceneOneAndReportsItsStart) {
    Boot();
    EXPECT_EQ(scene().buildIndex(), 1);
    EXPECT_EQ(ui().levelText->text, "1");
    ASSERT_EQ(Events(Type::LevelStarted).size(), 1u);
    EXPECT_EQ(Events(Type::LevelStarted)[0].level, 1);
    // Nothing spawns before the first tap; the tap hides the panel and starts both sides.
    Seconds(3);
    EXPECT_EQ(spawner().spawnedPlayer, 0);
    Tap();
    EXPECT_TRUE(ui().levelStarted);
    EXPECT_FALSE(ui().tapToStartPanel->activeSelf());
    Seconds(1);
    EXPECT_EQ(spawner().spawnedPlayer, 1);
    EXPECT_EQ(spawner().spawnedEnemy, 1);
}

// Every level scene builds from its layout: lane, trenches, towers of its health, both bases, the tiles.
TEST_F(LevelFlow, EveryLevelSceneBuildsItsLayout) {
    int levels = content::GameTuning::Load().levelCountOfGame;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        content::LevelLayout layout = content::LevelLayout::Load(level);
        OpenLevel(level);
        Frames(2);
        ASSERT_EQ(scene().buildIndex(), level);
        EXPECT_EQ(scene().FindObjectsWithTag("Trenches").size(), layout.trenches.size());
        ASSERT_EQ(scene().FindObjectsWithTag("Tower").size(), 2u);
        EXPECT_EQ(tower(true).currentHealth, layout.difficulty.towerHealth);
        EXPECT_EQ(tower(false).currentHealth, layout.difficulty.towerHealth);
        EXPECT_EQ(spawner().tierShift, layout.difficulty.enemyTierShift);
        EXPECT_EQ(spawner().catchUpLead, layout.difficulty.enemyCatchUpLead);
        EXPECT_EQ(spawner().catchUpShift, layout.difficulty.enemyCatchUpShift);
        EXPECT_EQ(spawner().brakeLead, layout.difficulty.enemyBrakeLead);
        EXPECT_EQ(spawner().soldierWait, layout.difficulty.enemySoldierWait);
        EXPECT_EQ(spawner().groupWait, layout.difficulty.enemyGroupWait);
        EXPECT_FLOAT_EQ(tower(false).transform().position().z, layout.laneLength);
        EXPECT_EQ(spawner().playerTower.Get(), &tower(true).sceneObject());
        EXPECT_EQ(spawner().enemyTower.Get(), &tower(false).sceneObject());
        platform::SceneObject* tiles = scene().FindWithTag("Tiles");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->transform().childCount(), 20);
    }
}

TEST_F(LevelFlow, AStoredLevelOutsideTheLevelScenesPlaysLevelOne) {
    SaveLoadManager::SetLastPlayedLevel(57);
    Boot();
    EXPECT_EQ(scene().buildIndex(), 1);
}

TEST_F(LevelFlow, ASceneThatIsNotTheStoredOneOpensTheStoredOne) {
    SaveLoadManager::SetLastPlayedLevel(4);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(2));
    Frames(2);
    EXPECT_EQ(scene().buildIndex(), 4);
    // Both scenes reported their start.
    EXPECT_EQ(Events(Type::LevelStarted).size(), 2u);
}

TEST_F(LevelFlow, ABattleReachesAResultAndSettlesBothSides) {
    Boot();
    Tap();
    // The steady stream alone: a level-1 battle ends well within five minutes of battle time.
    for (int i = 0; i < 300 * 60 && !content::BattleReport::Settled(ui()); ++i)
        engine.Frame();
    content::BattleReport r = content::BattleReport::Read(scene());
    ASSERT_NE(r.result, content::BattleReport::Result::None) << "no result after five minutes";
    EXPECT_TRUE(r.settled);
    EXPECT_LT(r.battleSeconds, 300);
    EXPECT_GT(r.spawnedPlayer, 5);
    EXPECT_GT(r.spawnedEnemy, 5);
    bool won = r.result == content::BattleReport::Result::Win;
    EXPECT_EQ(won ? r.towerEnemy : r.towerPlayer, 0);
    // The losing side is dead; the result was reported once, with the displayed level.
    for (SoldierBehaviour* s : scene().FindObjectsOfType<SoldierBehaviour>())
        if (!s->towerSoldier && s->soldier_Side != won) {
            EXPECT_TRUE(s->isDead);
        }
    auto results = Events(won ? Type::LevelCompleted : Type::LevelFailed);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].level, 1);
    EXPECT_TRUE(Events(won ? Type::LevelFailed : Type::LevelCompleted).empty());
}

std::vector<uint64_t> PlayRecorded(uint64_t seed) {
    struct Run : LevelTest {
        explicit Run(uint64_t s) : LevelTest(s) {}
        void TestBody() override {}
    } run(seed);
    EXPECT_TRUE(run.engine.scenes().LoadSceneNow(0));
    using T = platform::InputEvent::Type;
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        // The same input each time: a tap to start, a debug spawn for each side now and then.
        if (frame == 5) run.engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, 270, 480});
        if (frame == 6) run.engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, 270, 480});
        if (frame % 600 == 300) run.engine.inputQueue().Push({T::KeyDown, 0, platform::KeyCode::R, 0, 0});
        if (frame % 600 == 301) run.engine.inputQueue().Push({T::KeyUp, 0, platform::KeyCode::R, 0, 0});
        if (frame % 900 == 450) run.engine.inputQueue().Push({T::KeyDown, 0, platform::KeyCode::Y, 0, 0});
        if (frame % 900 == 451) run.engine.inputQueue().Push({T::KeyUp, 0, platform::KeyCode::Y, 0, 0});
        run.engine.Frame();
        if (frame % 10 == 0)
            hashes.push_back(platform::StateHash(run.engine)); // poses, health, targets, powers, timers
    }
    return hashes;
}

TEST(BattleDeterminism, TheSameSeedAndInputGiveTheSameBattleFrameByFrame) {
    std::vector<uint64_t> a = PlayRecorded(7);
    std::vector<uint64_t> b = PlayRecorded(7);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "the battles part at frame " << i * 20;
    // Another seed gives another battle.
    EXPECT_NE(PlayRecorded(8).back(), a.back());
}

TEST_F(LevelFlow, DebugKeysCAndFStartTheResultSequences) {
    Boot();
    Key(platform::KeyCode::C);
    ASSERT_EQ(Events(Type::LevelCompleted).size(), 1u);
    EXPECT_TRUE(ui().levelFinished);
    // The win panel follows 3 s after the report, with the prize counted up and no coins credited.
    int64_t coins = SaveLoadManager::GetCurrency("Coins");
    Seconds(2.9f);
    EXPECT_FALSE(ui().levelCompletePanel->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(ui().levelCompletePanel->activeSelf());
    EXPECT_FALSE(ui().levelIndicator->activeSelf());
    EXPECT_EQ(ui().prizeMoneyText->text, "0");
    Seconds(1.5f);
    EXPECT_EQ(ui().prizeMoneyText->text, "+" + std::to_string(ui().levelEndPrizeMoney));
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), coins);
    // F runs the fail sequence even now: its panel 0.2 s after its report.
    Key(platform::KeyCode::F);
    ASSERT_EQ(Events(Type::LevelFailed).size(), 1u);
    Seconds(0.25f);
    EXPECT_TRUE(ui().levelFailPanel->activeSelf());
}

TEST_F(LevelFlow, ThePrizesCoinsBurstFromThePrizeOnTheWinPanel) {
    Boot();
    Key(platform::KeyCode::C);
    Seconds(3.1f);
    ASSERT_TRUE(ui().levelCompletePanel->activeSelf());
    CurrenciesHandler& handler = *CurrenciesHandler::GetInstance();
    platform::Transform& flights = handler.iconParent->transform();
    // The prize's row in the icons' space (canvas points).
    platform::Vector3 prize =
        flights.InverseTransformPoint(ui().prizeMoneyText->transform().parent()->position());
    std::vector<platform::Vector3> first;
    for (int frame = 0; frame < 120 && first.empty(); ++frame) {
        Frames(1);
        for (int i = 0; i < flights.childCount(); ++i)
            if (flights.GetChild(i).sceneObject().activeSelf())
                first.push_back(flights.GetChild(i).localPosition());
    }
    ASSERT_FALSE(first.empty()) << "no coin burst";
    // In their first frame the icons have moved about a fifth of the way towards their burst points, which
    // lie within 500 units of the canvas's middle; the win panel is there too.
    for (const platform::Vector3& p : first)
        EXPECT_LT((p - prize).Magnitude(), 150.0f)
            << "an icon at " << p.x << "," << p.y << ", the prize at " << prize.x << "," << prize.y;
}

TEST_F(LevelFlow, NextLevelFromTheLastSceneGoesBackToSceneOneAndTheNumberKeepsGrowing) {
    int last = content::GameTuning::Load().levelCountOfGame;
    SaveLoadManager::SetLastPlayedLevel(last);
    for (int i = 1; i < last; ++i)
        SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::IncreaseIncrementalLevel(1);
    Boot();
    ASSERT_EQ(scene().buildIndex(), last);
    EXPECT_EQ(ui().levelText->text, std::to_string(last));
    Key(platform::KeyCode::C);
    Seconds(3.5f);
    ui().LoadNextLevel();
    ui().LoadNextLevel(); // a double tap starts one load
    // Number and scene are stored together at the tap: a program closed during the transition finds both.
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 1);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), last + 1);
    Seconds(0.6f);
    EXPECT_EQ(scene().buildIndex(), 1);
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 1);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), last + 1);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 0) << "next level resets the upgrades";
    EXPECT_EQ(ui().levelText->text, std::to_string(last + 1));
    auto started = Events(Type::LevelStarted);
    EXPECT_EQ(started.back().level, last + 1);
    // From scene 1 the next level is scene 2.
    Key(platform::KeyCode::F);
    ui().LoadNextLevel();
    Seconds(0.6f);
    EXPECT_EQ(scene().buildIndex(), 2);
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 2);
}

// The result panels' buttons, pressed through the input queue like a finger would.
TEST_F(LevelFlow, TheNextAndRetryButtonsLoadTheirScenes) {
    Boot();
    float w = static_cast<float>(platform::Screen::width()),
          h = static_cast<float>(platform::Screen::height());
    float unit = w / 1080.0f; // the interface is laid out on 1080 units across
    auto press = [&](float canvasY) {
        using T = platform::InputEvent::Type;
        engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, w / 2, h / 2 + canvasY * unit});
        Frames(1);
        engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, w / 2, h / 2 + canvasY * unit});
        Frames(1);
    };
    // A panel's button takes no press in its first moment: the bar is tapped fast up to the battle's end,
    // and a tap meant for it must not skip the result unseen.
    Key(platform::KeyCode::F);
    Seconds(0.3f);
    uint64_t first = ui().instanceId();
    press(-260); // RETRY, 0.1 s after the panel came up
    Seconds(1.1f);
    EXPECT_EQ(ui().instanceId(), first) << "a tap as the fail panel comes up retries nothing";
    press(-260);
    Seconds(1.1f);
    EXPECT_NE(ui().instanceId(), first);
    EXPECT_EQ(scene().buildIndex(), 1);
    Key(platform::KeyCode::C);
    Seconds(3.2f);
    press(-330); // NEXT, 0.2 s after the panel came up
    Seconds(0.6f);
    EXPECT_EQ(scene().buildIndex(), 1) << "a tap as the win panel comes up skips nothing";
    press(-330);
    Seconds(0.6f);
    EXPECT_EQ(scene().buildIndex(), 2);
    EXPECT_EQ(ui().levelText->text, "2");
}

TEST_F(LevelFlow, ReplayKeepsBothStoredNumbersAndTheUpgrades) {
    SaveLoadManager::SetLastPlayedLevel(3);
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::IncreaseIncrementalLevel(1);
    SaveLoadManager::IncreaseIncrementalLevel(2);
    Boot();
    ASSERT_EQ(scene().buildIndex(), 3);
    Key(platform::KeyCode::F);
    Seconds(0.3f);
    uint64_t before = ui().instanceId();
    ui().RestartLevel();
    Seconds(1.1f);
    EXPECT_NE(ui().instanceId(), before) << "the scene was reloaded";
    EXPECT_EQ(scene().buildIndex(), 3);
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 3);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 1);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(2), 1);
    EXPECT_FALSE(ui().levelFinished);
}

} // namespace

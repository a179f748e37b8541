#include "LevelRun.h"
#include "game/persistence/SaveLoadManager.h"
#include <cstdio>
#include <gtest/gtest.h>

TEST(PlayerControlsInALevel, AFullBarReleasesExactlyThreeSoldiersAndRestsFiveSeconds) {
    LevelRun run(1);
    run.Tap(run.Middle()); // start
    const int before = run.spawner->spawnedPlayer;
    run.ui->tapBarSlider->SetValue(0.95f);
    run.Tap(run.Middle());
    EXPECT_EQ(run.spawner->spawnedPlayer - before, 3);
    EXPECT_EQ(run.ui->tapBarSlider->value(), 0.0f);
    const int after = run.spawner->spawnedPlayer;
    for (int i = 0; i < 140; ++i) // 4.7 s of taps fill nothing
        run.Tap(run.Middle());
    EXPECT_EQ(run.ui->tapBarSlider->value(), 0.0f);
    // Only the steady stream (every 5 s) spawned meanwhile.
    EXPECT_LE(run.spawner->spawnedPlayer - after, 1);
}

TEST(PlayerControlsInALevel, TheSpawnRateFollowsItsLevelBeforeAndAfterThePurchase) {
    {
        LevelRun run(1);
        SaveLoadManager::IncreaseIncrementalLevel(1);
        SaveLoadManager::IncreaseIncrementalLevel(1);
        SaveLoadManager::IncreaseIncrementalLevel(1);
        run.spawner->Start(); // the battle's start-up reads the stored level
        EXPECT_FLOAT_EQ(run.spawner->spawnRate, 5.0f - 0.2f * 3);
        run.currencies->UpdateCurrency(1000, CurrencyTypes::Coins, false, false);
        run.ui->BuyIncremental(1);
        EXPECT_FLOAT_EQ(run.spawner->spawnRate, 3.0f - 0.2f * 4);
        for (int i = 0; i < 20; ++i)
            SaveLoadManager::IncreaseIncrementalLevel(1);
        run.spawner->UpdateSpawnRate();
        EXPECT_FLOAT_EQ(run.spawner->spawnRate, 1.0f);
    }
}

// Both runs are compared over the same span of battle: up to the earlier of their ends.
TEST(PlayerControlsInALevel, TappingAndBuyingFieldsMoreSoldiersKillsMoreAndEarnsMore) {
    auto Result = [](const content::BattleReport& r) {
        return r.result == content::BattleReport::Result::Win    ? "win"
               : r.result == content::BattleReport::Result::Fail ? "fail"
                                                                 : "running";
    };
    int steadyKills = 0, playedKills = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        // One run at a time: a run's engine is the current one while it lives.
        content::BattleReport a, b;
        std::vector<LevelRun::Tally> steadyBySecond, playedBySecond;
        int purchases = 0;
        {
            LevelRun steady(seed);
            a = steady.Play(0, false, 120);
            steadyBySecond = steady.bySecond;
        }
        {
            LevelRun played(seed);
            b = played.Play(10, true, 120); // six taps a second, and buys
            playedBySecond = played.bySecond;
            purchases = played.purchases;
        }
        ASSERT_FALSE(steadyBySecond.empty() || playedBySecond.empty());
        const size_t span = std::min(steadyBySecond.size(), playedBySecond.size()) - 1;
        const LevelRun::Tally& s = steadyBySecond[span];
        const LevelRun::Tally& p = playedBySecond[span];
        std::printf(
            "seed %llu, first %zu s: steady stream %d soldiers, %d kills, %lld coins (%s at %.0f s) | "
            "tapping and %d purchases: %d soldiers, %d kills, %lld coins (%s at %.0f s)\n",
            static_cast<unsigned long long>(seed), span, s.soldiers, s.kills, static_cast<long long>(s.coins),
            Result(a), a.battleSeconds, purchases, p.soldiers, p.kills, static_cast<long long>(p.coins),
            Result(b), b.battleSeconds);
        ASSERT_GE(span, 30u) << seed;
        EXPECT_GT(purchases, 0) << seed;
        EXPECT_GT(p.soldiers, s.soldiers) << seed;
        EXPECT_GT(p.coins, s.coins) << seed;
        // A bigger army draws a stronger enemy answer, so one battle may tie on kills; none falls behind.
        EXPECT_GE(p.kills, s.kills) << seed;
        steadyKills += s.kills;
        playedKills += p.kills;
    }
    EXPECT_GT(playedKills, steadyKills);
}

// Figures, not a check: a player who only taps against one who also buys and merges gates and steers the
// trenches, over levels 1 to 5 and a few seeds. Run with --gtest_also_run_disabled_tests.
#include "../ArmyPlayer.h"
#include <chrono>
#include <cstdio>

namespace {

// Overriding the pure virtual TestBody makes the fixture a type that can be constructed directly,
// so the plain TEST below can build a new one for each seed.
struct FiguresRun : ArmyTest {
    using ArmyTest::ArmyTest;
    void TestBody() override {}
};

TEST(ArmyFigures, DISABLED_TappingAloneAgainstGatesAndTrenches) {
    struct Player {
        const char* name;
        ArmyPlayer::Plan plan;
    } players[] = {{"taps only", {}},
                   {"taps + gates", {true, true, false}},
                   {"taps + gates + trenches", {true, true, true}}};
    const uint64_t seeds[] = {1, 2, 3};
    std::printf("%-26s %5s %5s %9s %7s %6s %7s\n", "player", "level", "wins", "mean win s", "gates", "merges",
                "targets");
    for (const Player& pl : players)
        for (int level = 1; level <= 5; ++level) {
            // The tallies start afresh for each pair of player and level, and cover the battles of
            // all seeds in that pair.
            int wins = 0, gates = 0, merges = 0, targets = 0;
            double winSeconds = 0;
            for (uint64_t seed : seeds) {
                FiguresRun t(seed);
                // Stored before the level opens, because the tutorial's start-up reads the store.
                SaveLoadManager::SetTutorialShowed();
                t.OpenLevel(level);
                ArmyPlayer p(t, pl.plan);
                auto t0 = std::chrono::steady_clock::now();
                content::BattleReport r = p.Play(240);
                double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                // The line for each battle goes to stderr, so that stdout carries the table alone
                // and can be redirected by itself.
                std::fprintf(stderr,
                             "  %s level %d seed %llu: %s after %.1f s, %d soldiers, %d gates (%.1f s)\n",
                             pl.name, level, static_cast<unsigned long long>(seed),
                             r.result == content::BattleReport::Result::Win    ? "win"
                             : r.result == content::BattleReport::Result::Fail ? "fail"
                                                                               : "timeout",
                             r.battleSeconds, r.spawnedPlayer, p.gatesBought, wall);
                // Only wins add to winSeconds, while gates, merges and targets also count lost and
                // unfinished battles.
                if (r.result == content::BattleReport::Result::Win) {
                    ++wins;
                    winSeconds += r.battleSeconds;
                }
                gates += p.gatesBought;
                merges += p.merges;
                targets += p.targets;
            }
            // The mean win time divides by wins and prints 0.0 without one: wins after 60 and 90 s
            // plus one loss give 2/3 and 75.0. The other means divide by 3.0, which has to match
            // the length of the seeds list.
            std::printf("%-26s %5d %3d/%zu %9.1f %7.1f %6.1f %7.1f\n", pl.name, level, wins, std::size(seeds),
                        wins ? winSeconds / wins : 0.0, gates / 3.0, merges / 3.0, targets / 3.0);
            std::fflush(stdout);
        }
}

} // namespace

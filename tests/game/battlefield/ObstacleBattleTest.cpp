/*
 * Plays a whole battle on one level without drawing on fixed expectations for its course, then
 * plays it again with the same seed and demands the same outcome. Play() steps the engine until
 * the battle report settles, sampling strikes and soldier movement on the way, and Fingerprint()
 * condenses the final state into one number. The test compares the two outcomes, so the sampling
 * must not change the battle itself.
 */
#include "../LevelFixture.h"
#include "content/BattleReport.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/EnvironmentObstacle.h"
#include "game/battlefield/ObstacleManager.h"
#include "game/battlefield/RocketAmmo.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/scene/StateHash.h"
#include <algorithm>
#include <vector>

namespace {

// What one battle on the last level (every obstacle kind) came to, and what its obstacles did on the way.
struct Outcome {
    content::BattleReport::Result result = content::BattleReport::Result::None;
    double battleSeconds = 0;
    uint64_t hash = 0;
    int strikes = 0;             // artillery strikes that came down
    int minesSetOff = 0;         // mine fields that went off
    bool someoneWaded = false;   // a soldier walked at wading speed
    bool someoneSteered = false; // a soldier steered onto the bridge
    bool everyKind = false;      // the level carries mines, river, bridge and artillery
};

uint64_t Fingerprint(platform::Engine& engine) {
    uint64_t h = platform::StateHash(engine);
    auto mix = [&h](double v) {
        // Values are cut to thousandths, so 12.3456 enters as 12345. The signed cast comes first
        // because converting a negative double straight to unsigned is undefined. Each step builds
        // on the last, so the order in which objects are visited counts too.
        h = (h ^ static_cast<uint64_t>(static_cast<int64_t>(v * 1000.0))) * 1099511628211ull;
    };
    for (SoldierBehaviour* s : engine.activeScene().FindObjectsOfType<SoldierBehaviour>()) {
        // A soldier without a combat part mixes in -1, which keeps it apart from one whose health
        // is 0.
        mix(s->soldier_Combat ? s->soldier_Combat->healthValue : -1);
        mix(s->isDead);
    }
    for (TowerBehaviour* t : engine.activeScene().FindObjectsOfType<TowerBehaviour>())
        mix(t->currentHealth);
    return h;
}

Outcome Play(uint64_t seed) {
    // The fixture is built by hand so that one test can run two separate battles; the empty
    // TestBody() is there because the test base class is abstract without it.
    struct Run : LevelTest {
        explicit Run(uint64_t s) : LevelTest(s) {}
        void TestBody() override {}
    } run(seed);
    Outcome out;
    run.OpenLevel(10);
    ObstacleManager& m = run.Find<ObstacleManager>();
    out.everyKind = m.mines && m.river && m.bridge && m.artileryStrike;
    using T = platform::InputEvent::Type;
    run.engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, 270, 480});
    run.Frames(1);
    run.engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, 270, 480});
    // Handles, not addresses: a new strike may reuse a gone one's memory.
    std::vector<platform::Ref<BombBehaviour>> seen;
    for (int frame = 0; frame < 15 * 60 * 60 && !content::BattleReport::Settled(run.ui()); ++frame) {
        run.engine.Frame();
        // Sampling on every sixth frame keeps the scene searches cheap; a strike is counted at the
        // first sample that finds it.
        if (frame % 6 != 0) continue;
        for (BombBehaviour* b : run.scene().FindObjectsOfType<BombBehaviour>())
            if (b->artilleryStrike && std::find(seen.begin(), seen.end(), b) == seen.end()) {
                seen.emplace_back(b);
                ++out.strikes;
            }
        for (SoldierMovement* sm : run.scene().FindObjectsOfType<SoldierMovement>()) {
            if (sm->bridgeMove) out.someoneSteered = true;
            if (sm->move && sm->speed < SoldierMovement::BaseSpeed(sm->soldier_Behaviour->soldierIndex) &&
                !sm->soldier_Behaviour->isDead)
                out.someoneWaded = true;
        }
    }
    // The explosion flag stays set once a field is triggered, so one look after the battle is
    // enough.
    for (EnvironmentObstacle* e : run.scene().FindObjectsOfType<EnvironmentObstacle>(true))
        if (e->obstacleType == ObstacleType::Mines && e->explosion) ++out.minesSetOff;
    content::BattleReport r = content::BattleReport::Read(run.scene());
    out.result = r.result;
    out.battleSeconds = r.battleSeconds;
    out.hash = Fingerprint(run.engine);
    return out;
}

} // namespace

TEST(ObstacleBattle, ABattleThroughEveryObstacleKindReachesAResultTheSameWayTwice) {
    Outcome a = Play(5);
    ASSERT_TRUE(a.everyKind);
    ASSERT_NE(a.result, content::BattleReport::Result::None) << "no result after 15 minutes of battle";
    EXPECT_TRUE(a.someoneWaded);
    EXPECT_TRUE(a.someoneSteered);
    // One strike is due every 45 seconds, with one allowed to be missing: 200 seconds give 4 - 1 =
    // 3. Below 90 seconds this bound is 0 or less, so the next check asks for at least one.
    EXPECT_GE(a.strikes, static_cast<int>(a.battleSeconds / 45) - 1);
    EXPECT_GE(a.strikes, 1);
    EXPECT_GE(a.minesSetOff, 1);
    Outcome b = Play(5);
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(b.battleSeconds, a.battleSeconds);
    EXPECT_EQ(b.hash, a.hash);
    EXPECT_EQ(b.strikes, a.strikes);
    EXPECT_EQ(b.minesSetOff, a.minesSetOff);
}

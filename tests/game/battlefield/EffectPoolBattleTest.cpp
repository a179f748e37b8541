// A battle's bursts (muzzle flashes, blood, sparks, blasts) come from the scene's effect pool: reusing them
// must leave the battle exactly as making a fresh copy each time does.
#include "game/LevelFixture.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/StateHash.h"
#include <vector>

namespace {

struct Outcome {
    std::vector<uint64_t> hashes; // every second of battle
    int kills = 0;
    int reused = 0; // copies the pool held at the end
};

Outcome Play(bool reuse) {
    struct Level : LevelTest {
        void TestBody() override {}
    } level;
    Outcome out;
    level.OpenLevel(10); // every obstacle kind: mines, river, bridge, artillery
    platform::EffectPool::Of(level.scene()).SetReuse(reuse);
    level.ui().StartLevel();
    // Every lane kind on both sides, so that every weapon's effects play.
    for (int kind : {0, 2, 5, 7, 8, 9})
        for (bool side : {true, false})
            level.Soldier(kind, side, -3.0f + static_cast<float>(kind), side ? 24.0f : 48.0f);
    for (int second = 0; second < 60; ++second) {
        level.Seconds(1);
        out.hashes.push_back(platform::StateHash(level.engine));
    }
    for (SoldierBehaviour* s : level.scene().FindObjectsOfType<SoldierBehaviour>())
        out.kills += s->isDead ? 1 : 0;
    out.reused = platform::EffectPool::Of(level.scene()).made();
    return out;
}

} // namespace

TEST(EffectPoolBattle, ReusedEffectsLeaveTheBattleAsFreshCopiesDo) {
    Outcome fresh = Play(false), pooled = Play(true);
    EXPECT_EQ(fresh.reused, 0);
    EXPECT_GT(pooled.reused, 0); // the pool did hold copies
    EXPECT_GT(fresh.kills, 0);   // and the battle got far enough for deaths' effects
    EXPECT_EQ(pooled.kills, fresh.kills);
    ASSERT_EQ(pooled.hashes.size(), fresh.hashes.size());
    for (size_t i = 0; i < fresh.hashes.size(); ++i)
        ASSERT_EQ(pooled.hashes[i], fresh.hashes[i]) << "after " << i + 1 << " s";
}

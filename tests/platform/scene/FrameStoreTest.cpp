#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

using namespace platform;

namespace {

// How many rows another connection sees committed in the file: what a killed program would leave.
int CommittedRows(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM prefs", -1, &s, nullptr);
    int rows = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return rows;
}

// A headless backend whose draw step writes what a busy frame of the game writes: coins landing one by
// one and a purchase of two values in one batch.
class WritingBackend : public NullBackend {
public:
    WritingBackend(PrefsStore& store, int writes) : store_(store), writes_(writes) {}
    void Draw(Scene&) override {
        for (int i = 0; i < writes_; ++i)
            readBack_ &= store_.SetString("Currency_Coins", std::to_string(++coins_)) &&
                         store_.GetString("Currency_Coins") == std::to_string(coins_);
        PrefsStore::Batch purchase(store_);
        store_.SetString("Currency_Gem", std::to_string(coins_));
        store_.SetInt("Stat_Attack", coins_);
        readBack_ &= purchase.Commit();
        seenInFile_ = CommittedRows(store_.file());
    }
    bool readBack_ = true;
    int seenInFile_ = -1;

private:
    PrefsStore& store_;
    int writes_;
    int coins_ = 0;
};

} // namespace

// However many values a frame changes, they land in one commit after the frame: none of them is in the file
// while the frame runs, all of them are once it is over, and a frame that writes nothing commits nothing.
TEST(FrameStore, AFramesWritesLandInOneCommitBetweenFrames) {
    TempFolder dir;
    std::string error;
    auto store = PrefsStore::OpenIn(dir.path, &error);
    ASSERT_TRUE(store) << error;
    Engine engine(Engine::Options{1, false, &*store});
    engine.scenes().LoadSceneNow("test", nullptr);
    auto backend = std::make_unique<WritingBackend>(*store, 20);
    WritingBackend& writer = *backend;
    engine.SetBackend(std::move(backend));

    const int64_t before = store->commitStats().commits;
    engine.Frame();
    EXPECT_TRUE(writer.readBack_) << "the frame's own reads see its writes, and the purchase is accepted";
    EXPECT_EQ(writer.seenInFile_, 0) << "nothing is committed inside the frame";
    EXPECT_EQ(CommittedRows(store->file()), 3);
    EXPECT_EQ(store->commitStats().commits, before + 1);
    EXPECT_EQ(store->waiting(), 0u);
    EXPECT_FALSE(store->deferred()) << "outside frames writes commit at once again";

    engine.SetBackend(nullptr);
    engine.RunFrames(3);
    EXPECT_EQ(store->commitStats().commits, before + 1);
    EXPECT_EQ(store->GetString("Currency_Coins"), "20");
}

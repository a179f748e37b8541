#include "StoreFilesHelpers.h"
#include "platform/storage/PrefsStore.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using platform::PrefsStore;
namespace fs = std::filesystem;
using namespace store_test;

namespace {

using Strings = std::vector<std::string>;

// Another program's connection to the same file, holding the store's write lock while it lives.
struct OtherWriter {
    sqlite3* db = nullptr;
    explicit OtherWriter(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("the other writer did not get the lock");
    }
    void Commit() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    ~OtherWriter() { sqlite3_close(db); }
};

} // namespace

// While the store defers, writes and committed batches wait in memory: the store's reads see them, the file
// does not, and one flush commits them all at once. A batch that fails among them keeps none of its own.
TEST(PrefsStoreDeferred, WaitingWritesReadBackAndLandInOneCommit) {
    TestServices services; // the failed batch logs
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    PrefsStore store = OpenOrFail(file);
    ASSERT_TRUE(store.SetInt("gone", 1));
    store.SetDeferred(true);
    for (int coins = 1; coins <= 30; ++coins)
        ASSERT_TRUE(store.SetString("Currency_Coins", std::to_string(coins)));
    EXPECT_TRUE(store.DeleteKey("gone"));
    {
        PrefsStore::Batch purchase(store);
        store.SetString("Currency_Gem", "100");
        store.SetInt("Stat_Attack", 2);
        EXPECT_TRUE(purchase.Commit());
    }
    {
        PrefsStore::Batch refused(store);
        store.SetInt("Stat_Defence", 3);
        store.SetFloat("volume", std::nanf(""));
        EXPECT_FALSE(refused.Commit());
    }
    EXPECT_EQ(store.GetString("Currency_Coins"), "30");
    EXPECT_EQ(store.GetInt("Stat_Attack"), 2);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("Stat_Defence"));
    EXPECT_EQ(store.Keys(), (Strings{"Currency_Coins", "Currency_Gem", "Stat_Attack"}));
    EXPECT_EQ(store.waiting(), 4u);
    EXPECT_EQ(CommittedKeys(file), Strings{"gone"});

    const int64_t commits = store.commitStats().commits;
    EXPECT_TRUE(store.Flush(false));
    EXPECT_EQ(store.commitStats().commits, commits + 1);
    EXPECT_EQ(store.waiting(), 0u);
    EXPECT_EQ(CommittedKeys(file), (Strings{"Currency_Coins", "Currency_Gem", "Stat_Attack"}));
    EXPECT_TRUE(store.Flush(false)) << "nothing waits: nothing to do";
    EXPECT_EQ(store.commitStats().commits, commits + 1);
}

// Another process holding the store's write lock does not stall a flush: the writes keep waiting (and read
// back) and land at the first flush after the lock is gone, with the other process's write kept. A write
// made outside a frame meanwhile lands after them, never under an older value.
TEST(PrefsStoreDeferred, AStoreLockedByAnotherProcessLeavesTheWritesWaiting) {
    TestServices services;
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    PrefsStore store = OpenOrFail(file);
    store.SetDeferred(true);
    store.SetString("Currency_Coins", "10");
    {
        OtherWriter other(file);
        sqlite3_exec(other.db, "INSERT INTO prefs VALUES ('theirs', 0, 1, 0)", nullptr, nullptr, nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            store.SetString("Currency_Coins", std::to_string(20 + frame));
            EXPECT_FALSE(store.Flush(false)) << "frame " << frame;
        }
        EXPECT_EQ(store.waiting(), 1u);
        EXPECT_EQ(store.lastError(), "") << "a lock is no failure";
        EXPECT_EQ(store.GetString("Currency_Coins"), "22");
        other.Commit();
    }
    store.SetDeferred(false);
    ASSERT_TRUE(store.SetString("Currency_Gem", "5"));
    EXPECT_EQ(store.waiting(), 0u);
    EXPECT_EQ(CommittedKeys(file), (Strings{"Currency_Coins", "Currency_Gem", "theirs"}));
    EXPECT_EQ(store.GetString("Currency_Coins"), "22");
}

// A store that goes away with writes waiting commits them first.
TEST(PrefsStoreDeferred, ClosingTheStoreCommitsWhatWaits) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    {
        PrefsStore store = OpenOrFail(file);
        store.SetDeferred(true);
        store.SetInt("fakeLevel", 4);
    }
    EXPECT_EQ(OpenOrFail(file).GetInt("fakeLevel"), 4);
}

// The log is folded into the file when it grows long, so that a long session of single writes (no scene
// loads to fold it at) keeps it bounded.
TEST(PrefsStoreDeferred, ALongLogIsFoldedIn) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    PrefsStore store = OpenOrFail(file);
    for (int i = 0; i < 2 * PrefsStore::kLogPages; ++i)
        ASSERT_TRUE(store.SetInt("Currency_Coins", i));
    // Each commit adds a page or two; without folding the log would hold every one of them.
    EXPECT_LT(fs::file_size(dir.path / "prefs.db-wal"), (PrefsStore::kLogPages + 100) * (4096 + 24));
    EXPECT_TRUE(store.Checkpoint());
}

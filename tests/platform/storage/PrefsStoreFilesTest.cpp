// The files beside a store: creation temporaries left by a killed process, a log damaged after a killed
// run, a store that must already exist, and a full disk.
#include "StoreFilesHelpers.h"
#include "platform/storage/PrefsStore.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <set>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::PrefsStore;
namespace fs = std::filesystem;
using namespace store_test;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// A temporary whose builder was killed is removed with its journal at the next open; one that a live
// builder holds stays, and so does anything else whose name only looks alike.
TEST(PrefsStoreFiles, StaleCreationTemporariesAreRemovedAtTheNextOpen) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    for (const char* name : {"prefs.db.new-a1b2c3", "prefs.db.new-a1b2c3-journal", "prefs.db.new-d4e5f6",
                             "prefs.db.new-held01", "prefs.db.new-x", "prefs.db.new-a1b2c3.kept"})
        WriteAll(dir.path / name, "half a store");
    int builder = ::open((dir.path / "prefs.db.new-held01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(builder, LOCK_EX), 0);
    OpenOrFail(file);
    ::close(builder);
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"prefs.db", "prefs.db.new-held01", "prefs.db.new-x",
                                                        "prefs.db.new-a1b2c3.kept"}));
}

// A store that must exist (a check of the save data) is never created, nor is its folder.
TEST(PrefsStoreFiles, OpenExistingReportsWhatIsMissingAndMakesNothing) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(PrefsStore::OpenExisting(dir.path / "none" / "prefs.db", &error));
    EXPECT_TRUE(Has(error, "the data folder '" + (dir.path / "none").string() + "' does not exist")) << error;
    EXPECT_FALSE(PrefsStore::OpenExisting(dir.path / "prefs.db", &error));
    EXPECT_TRUE(Has(error, "there is no save store in '" + dir.path.string() + "'")) << error;
    EXPECT_TRUE(Listing(dir.path).empty());
    OpenOrFail(dir.path / "prefs.db").SetInt("k", 3);
    auto store = PrefsStore::OpenExisting(dir.path / "prefs.db", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("k"), 3);
}

namespace {

constexpr size_t kLogHeader = 32, kFrame = 24 + 4096;

// What a run killed after `writes` commits leaves: the store and its unfolded log.
void LeaveALog(const fs::path& file, int writes) {
    OpenOrFail(file); // created up front: the log then holds the writes alone
    pid_t pid = fork();
    if (pid == 0) {
        auto store = PrefsStore::Open(file);
        for (int i = 0; store && i < writes; ++i)
            store->SetInt("key" + std::to_string(i), i);
        _exit(store ? 0 : 1); // no close: nothing is folded in
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the writer failed");
}

struct LogFlip {
    const char* what;
    // The byte flipped, given the number of whole frames in the log.
    size_t (*offset)(size_t frames);
    bool refused;
};

} // namespace

class DamagedLog : public testing::TestWithParam<LogFlip> {};

// A bit flipped in the log of a killed run: where commits that still carry the log's salts follow the
// damage, SQLite would take the damage for the log's end and drop them for good, so the store is refused
// and both files stay as they were. A flip in the last commit cannot be told from an unfinished write:
// the store opens without that write and reads everything before it right.
TEST_P(DamagedLog, IsRefusedWhereLaterCommitsWouldBeLost) {
    TestServices services;
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db", wal = dir.path / "prefs.db-wal";
    const int writes = 12;
    LeaveALog(file, writes);
    std::string log = ReadAll(wal);
    const size_t frames = (log.size() - kLogHeader) / kFrame;
    ASSERT_GE(frames, static_cast<size_t>(writes));
    log[GetParam().offset(frames)] ^= 0x10;
    WriteAll(wal, log);
    const std::string store = ReadAll(file);
    const auto listing = Listing(dir.path);

    std::string error;
    auto opened = PrefsStore::Open(file, &error);
    if (GetParam().refused) {
        EXPECT_FALSE(opened);
        EXPECT_TRUE(Has(error, "the save store's log '" + wal.string() + "' is damaged")) << error;
        EXPECT_TRUE(Has(error, "of the run that left it cannot be read")) << error;
        EXPECT_EQ(ReadAll(file), store);
        EXPECT_EQ(ReadAll(wal), log);
        EXPECT_EQ(Listing(dir.path), listing);
        return;
    }
    ASSERT_TRUE(opened) << error;
    EXPECT_FALSE(opened->HasKey("key" + std::to_string(writes - 1)));
    for (int i = 0; i < writes - 1; ++i)
        EXPECT_EQ(opened->GetInt("key" + std::to_string(i), -1), i);
}

INSTANTIATE_TEST_SUITE_P(
    Flips, DamagedLog,
    testing::Values(
        LogFlip{"middleFrame", [](size_t n) { return kLogHeader + n / 2 * kFrame + 24 + 200; }, true},
        LogFlip{"frameSalt", [](size_t n) { return kLogHeader + n / 2 * kFrame + 9; }, true},
        LogFlip{"header", [](size_t) { return size_t{20}; }, true},
        LogFlip{"lastFrame", [](size_t n) { return kLogHeader + (n - 1) * kFrame + 24 + 200; }, false}),
    [](const auto& p) { return std::string(p.param.what); });

// On a full disk the store says so and leaves nothing new beside it; writes that cannot be committed
// wait (and read back) and land once there is room again.
TEST(PrefsStoreFullDisk, SaysTheDiskIsFullLeavesNothingAndLandsWhenThereIsRoom) {
    TestServices services;
    SmallDisk disk(1 << 20);
    if (!disk.mounted) GTEST_SKIP() << disk.why;
    const fs::path file = disk.path / "prefs.db";
    OpenOrFail(file).SetInt("level", 3);
    disk.Fill();
    const auto listing = Listing(disk.path);
    std::string error;
    EXPECT_FALSE(PrefsStore::Open(file, &error));
    EXPECT_TRUE(Has(error, "the disk is full")) << error;
    EXPECT_EQ(Listing(disk.path), listing) << "no -wal or -shm left";
    EXPECT_FALSE(PrefsStore::Open(disk.path / "fresh.db", &error));
    EXPECT_TRUE(Has(error, "cannot create the save store")) << error;
    EXPECT_TRUE(Has(error, "the disk is full")) << error;
    EXPECT_EQ(Listing(disk.path), listing) << "no creation temporary left";

    disk.Free();
    PrefsStore store = OpenOrFail(file);
    store.SetDeferred(true);
    disk.Fill();
    std::string big(64 << 10, 'x');
    store.SetString("CardsCardLevels", big);
    EXPECT_FALSE(store.Flush(false));
    EXPECT_EQ(store.lastError(), "the disk is full");
    EXPECT_EQ(store.waiting(), 1u);
    EXPECT_EQ(store.GetString("CardsCardLevels"), big);
    disk.Free();
    EXPECT_TRUE(store.Flush(false));
    EXPECT_EQ(store.lastError(), "");
}

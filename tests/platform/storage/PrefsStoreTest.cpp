#include "platform/storage/PrefsStore.h"
#include "FirstFormatStore.h"
#include "StoreFilesHelpers.h"
#include "platform/core/Services.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

#include "platform/core/Log.h"
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using platform::PrefsStore;
namespace fs = std::filesystem;
using namespace store_test;

namespace {

// An SQLite file made by another program: one table "scores" with one row. Only its non-zero bytes are
// listed, as (offset, hex).
std::string ForeignSqliteFile() {
    static const std::pair<size_t, const char*> kChunks[] = {
        {0, "53514c69746520666f726d61742033001000010100402020"},
        {27, "02"},
        {31, "02"},
        {43, "01"},
        {47, "04"},
        {59, "01"},
        {95, "02002e63010d"},
        {104, "010fb5000fb5"},
        {4021, "490106171919016f7461626c6573636f72657373636f72657302435245415445205441424c452073636f72657320"
               "28706c6179657220544558542c20706f696e747320494e5445474552290d"},
        {4100, "010ff7000ff7"},
        {8183, "0701031301616e6e0c"},
    };
    // Starts from all zeros, so that the chunks need to give only the other bytes. Each pair of
    // hex digits becomes one byte and the loop ends at the string's terminator, so every chunk
    // must have an even number of digits.
    std::string bytes(8192, '\0');
    for (auto [offset, hex] : kChunks)
        for (size_t i = 0; hex[2 * i]; ++i)
            bytes[offset + i] = static_cast<char>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return bytes;
}

// SQLite keeps the numbers in its file header with the highest byte first: v = 1 is written as 0,
// 0, 0, 1. The string must already reach offset + 4.
void PutBigEndian32(std::string& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

} // namespace

TEST(PrefsStore, ValuesOfEachKindSurviveReopening) {
    TempFolder dir;
    // The length is given because the const char* constructor would stop at the inner nul. The 14
    // bytes also take in the literal's own terminator, so the value has a nul in the middle and
    // one at the end.
    const std::string odd("nul\0inside \xC3\xA9", 14);
    // Pasted into a statement, the quote in this key would end the literal and the rest would run
    // as SQL; it has to come back as an ordinary key.
    const std::string sqlKey = "a'); DROP TABLE prefs; --";
    {
        PrefsStore store = OpenOrFail(dir.path / "prefs.db");
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        store.SetFloat("tenth", 0.1f);
        // A float without a fraction must still come back as a float, not turn into an int on the
        // way through the file.
        store.SetFloat("whole", 3.0f);
        store.SetString("odd", odd);
        store.SetString("empty", "");
        store.SetString(sqlKey, "kept");
        store.SetInt("overwritten", 1);
        store.SetInt("overwritten", 2);
    }
    PrefsStore store = OpenOrFail(dir.path / "prefs.db");
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetFloat("whole"), 3.0f);
    EXPECT_EQ(store.GetString("odd"), odd);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString(sqlKey), "kept");
    EXPECT_EQ(store.GetInt("overwritten"), 2);
    // Nine keys' worth of writes, but "overwritten" was set twice and counts once.
    EXPECT_EQ(store.Keys().size(), 8u);
}

TEST(PrefsStore, AbsentKeyOrOtherKindGivesTheCallersDefault) {
    PrefsStore store = PrefsStore::InMemory();
    EXPECT_FALSE(store.HasKey("none"));
    EXPECT_EQ(store.GetInt("none"), 0);
    EXPECT_EQ(store.GetInt("none", 5), 5);
    EXPECT_EQ(store.GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("none", "d"), "d");
    EXPECT_EQ(store.KindOf("none"), std::nullopt);

    store.SetFloat("f", 2.5f);
    store.SetInt("i", 7);
    store.SetString("s", "12");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetFloat("i", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    // The text "12" is not parsed into a number: a getter answers only for its own kind, and -1
    // shows that the default was used.
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1), -1);
    // Presence does not depend on the kind asked for.
    EXPECT_TRUE(store.HasKey("f"));
    EXPECT_EQ(store.KindOf("f"), PrefsStore::Kind::Float);
    EXPECT_EQ(store.KindOf("i"), PrefsStore::Kind::Int);
    EXPECT_EQ(store.KindOf("s"), PrefsStore::Kind::String);

    // Writing another kind replaces the value and its kind.
    store.SetString("i", "text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "text");
}

TEST(PrefsStore, DeleteKeyAndDeleteAll) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
}

TEST(PrefsStore, CurrentIsTheAttachedStoreWithNoFallback) {
    // Has to come before the ServicesScope below, while no table is installed.
    EXPECT_THROW(PrefsStore::Current(), std::logic_error); // no engine at all
    platform::Services table;
    platform::ServicesScope installed(table);
    EXPECT_THROW(PrefsStore::Current(), std::logic_error); // an engine with no store attached
    {
        PrefsStore mine = PrefsStore::InMemory();
        table.prefs = &mine;
        EXPECT_EQ(&PrefsStore::Current(), &mine);
    } // an attached store that goes away detaches itself
    EXPECT_EQ(table.prefs, nullptr);
}

TEST(PrefsStore, MissingFoldersAreCreatedAndAnEmptyFileIsInitialised) {
    TempFolder dir;
    auto deep = dir.path / "a" / "b";
    {
        auto store = PrefsStore::OpenIn(deep);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->file(), deep / "prefs.db");
        store->SetInt("k", 1);
    }
    EXPECT_EQ(OpenOrFail(deep / "prefs.db").GetInt("k"), 1);

    // A file of zero bytes counts as a store still to be made, whereas the five bytes of the
    // "short" case further down are refused.
    WriteAll(dir.path / "empty.db", "");
    {
        PrefsStore store = OpenOrFail(dir.path / "empty.db");
        store.SetString("k", "v");
    }
    EXPECT_EQ(OpenOrFail(dir.path / "empty.db").GetString("k"), "v");
}

// A child process writes values one after another and is killed at some moment; every value it had
// reported as written must be there when the store is opened again.
TEST(PrefsStore, EveryCommittedWriteSurvivesAKill) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    // The returned store is a temporary and closes at the end of this statement, so no connection
    // is open when the loop forks.
    OpenOrFail(file); // created up front, so the children only write
    int written = 0;  // every k <= written is fully written
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int start = written + 1;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefsStore::Open(file);
            if (!store) _exit(2);
            // The range is far longer than the child is allowed to run. If it did finish, it would
            // exit normally and the WIFSIGNALED check would fail.
            for (int k = start; k < start + 100000; ++k) {
                std::string n = std::to_string(k);
                store->SetInt("i" + n, k);
                store->SetFloat("f" + n, static_cast<float>(k) * 0.5f);
                store->SetString("s" + n, "value " + n);
                // Sent after all three writes of k, so a reported k vouches for its int, its float
                // and its string.
                if (write(fds[1], &k, sizeof k) != sizeof k) _exit(3);
            }
            _exit(0);
        }
        close(fds[1]);
        int k = 0, reported = written;
        // Differs by round so that the kill falls at different distances from the start: the first
        // round starts at 1 and waits for 11, later ones wait 17 and 24 numbers past their own
        // start.
        const int killAt = start + 10 + 7 * round;
        while (read(fds[0], &k, sizeof k) == sizeof k) {
            reported = k;
            if (k >= killAt) break;
        }
        // SIGKILL cannot be caught, so the child's store gets no chance to close and the next open
        // has to cope with whatever it left.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;
        // Ends at end of file, because the child is dead and the parent closed its own write end
        // after the fork.
        while (read(fds[0], &k, sizeof k) == sizeof k)
            reported = k; // reports sent before the kill landed
        close(fds[0]);
        ASSERT_GE(reported, killAt);

        PrefsStore store = OpenOrFail(file);
        // Starts from 1 in each round, so values from earlier rounds are checked again after every
        // further kill.
        for (int j = 1; j <= reported; ++j) {
            std::string n = std::to_string(j);
            ASSERT_EQ(store.GetInt("i" + n, -1), j) << "round " << round;
            ASSERT_EQ(store.GetFloat("f" + n, -1), static_cast<float>(j) * 0.5f) << "round " << round;
            ASSERT_EQ(store.GetString("s" + n), "value " + n) << "round " << round;
        }
        // The write in flight may or may not have landed; nothing after it can have.
        EXPECT_FALSE(store.HasKey("i" + std::to_string(reported + 2)));
        // The next round starts at reported + 1 and so writes again the number that may have
        // landed halfway.
        written = reported;
    }
}

namespace {
struct BadFile {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture. It is called inside the test
    // body, which means the bytes are built when the test runs and not when it is registered.
    std::string (*bytes)();
    const char* expected; // part of the message
};
} // namespace

class PrefsStoreRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(PrefsStoreRefuses, AndLeavesTheFileExactlyAsItWas) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    const std::string before = GetParam().bytes();
    WriteAll(file, before);
    // Taken before the open, so that any side file created during the refusal shows up as a
    // difference.
    const auto listing = Listing(dir.path);

    std::string error;
    auto store = PrefsStore::Open(file, &error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(fs::file_size(file), before.size());
    EXPECT_EQ(Listing(dir.path), listing); // no -wal, -shm or -journal left behind
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, PrefsStoreRefuses,
    testing::Values(BadFile{"garbage",
                            [] {
                                // A fixed seed gives the same garbage on every run, so a failure
                                // can be repeated.
                                std::mt19937 rng(7);
                                std::string bytes(5000, '\0');
                                for (auto& b : bytes)
                                    b = static_cast<char>(rng());
                                return bytes;
                            },
                            "not an SQLite database"},
                    BadFile{"short", [] { return std::string("hello"); }, "not an SQLite database"},
                    BadFile{"foreign", ForeignSqliteFile, "another program"},
                    BadFile{"ourIdOtherTables",
                            [] {
                                // Passes for one of ours by the two header fields, application id
                                // at offset 68 and user version at 60, while its table stays the
                                // foreign one. The refusal must therefore come from looking at the
                                // tables.
                                std::string bytes = ForeignSqliteFile();
                                PutBigEndian32(bytes, 68, 0x54524E46); // our application id
                                PutBigEndian32(bytes, 60, 1);          // and our format number
                                return bytes;
                            },
                            "without this program's save table"},
                    BadFile{"damaged",
                            [] {
                                TempFolder made;
                                {
                                    // Closed before the bytes are read, because ReadAll sees only
                                    // the main file and not rows that still sit in the log beside
                                    // it.
                                    PrefsStore store = OpenOrFail(made.path / "prefs.db");
                                    for (int i = 0; i < 50; ++i)
                                        store.SetString("key" + std::to_string(i), "some value");
                                }
                                std::string bytes = ReadAll(made.path / "prefs.db");
                                // Overwrites 56 bytes, from 4104 to 4159, and leaves the first
                                // 4096 alone, so the file still looks like a store of ours from
                                // its header.
                                for (size_t i = 4096 + 8; i < 4096 + 64; ++i)
                                    bytes[i] = '\x7f'; // the table's page
                                return bytes;
                            },
                            "damaged"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(PrefsStore, RefusesANewStoreBesideALeftoverJournal) {
    TempFolder dir;
    // SQLite ties a log to its database by name alone, so a new prefs.db would be paired with this
    // older file.
    WriteAll(dir.path / "prefs.db-wal", "left from an older store");
    std::string error;
    EXPECT_FALSE(PrefsStore::Open(dir.path / "prefs.db", &error));
    EXPECT_NE(error.find("prefs.db-wal"), std::string::npos) << error;
    // The leftover is kept and no prefs.db was created next to it.
    EXPECT_EQ(Listing(dir.path), std::set<std::string>{"prefs.db-wal"});
}

TEST(PrefsStore, RefusesNaNAndKeepsTheOldValue) {
    TestServices services; // a log to hear the refusals
    PrefsStore store = PrefsStore::InMemory();
    std::vector<std::string> errors;
    // The callback holds a reference to errors, so it is unsubscribed once the refusals are in.
    int id = platform::Log::Current().Subscribe(
        [&](platform::LogType t, const std::string& m, const std::string&) {
            if (t == platform::LogType::Error) errors.push_back(m);
        });
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    // SQLite turns a bound NaN into NULL, so the value could not be read back as it was written.
    EXPECT_FALSE(store.SetFloat("volume", std::nanf("")));
    EXPECT_FALSE(store.SetFloat("fresh", -std::nanf("")));
    platform::Log::Current().Unsubscribe(id);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("fresh"));
    // One message for each refused write; the accepted 0.5 logged no error.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NaN under key 'volume'"), std::string::npos) << errors[0];

    // Infinities are numbers the store keeps.
    ASSERT_TRUE(store.SetFloat("far", INFINITY));
    ASSERT_TRUE(store.SetFloat("near", -INFINITY));
    EXPECT_EQ(store.GetFloat("far"), INFINITY);
    EXPECT_EQ(store.GetFloat("near"), -INFINITY);
}

// What stops a store from being made is named, not hidden behind a later clean-up's result.
TEST(PrefsStore, NamesWhatStopsItFromCreatingAStore) {
    TempFolder dir;
    // The name itself has 248 characters and fits the usual limit of 255, so the failure comes
    // from the longer name used while creating.
    const fs::path longName = dir.path / (std::string(245, 'n') + ".db"); // its temporary name is too long
    std::string error;
    EXPECT_FALSE(PrefsStore::Open(longName, &error));
    EXPECT_NE(error.find("cannot create the save store"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENAMETOOLONG)), std::string::npos) << error;

    // A check that follows links reports this path as missing although the name is taken.
    fs::create_symlink(dir.path / "gone.db", dir.path / "prefs.db");
    EXPECT_FALSE(PrefsStore::Open(dir.path / "prefs.db", &error));
    EXPECT_NE(error.find("link to a missing file"), std::string::npos) << error;
    // Shows that the link is still there, that its target was not created through it, and that the
    // attempt with the long name left nothing behind.
    EXPECT_EQ(Listing(dir.path), std::set<std::string>{"prefs.db"});
}

// Four bytes of 0xFF anywhere in a real store: the store is refused and left as it was, or every value
// reads back exactly. A changed byte inside a value or key is caught by the row check sums, a changed
// key index by the full integrity check.
TEST(PrefsStore, DamagedBytesAreRefusedOrHarmless) {
    TempFolder made;
    const fs::path file = made.path / "prefs.db";
    auto text = [](int i) {
        return "{\"list\":[" + std::to_string(i) + ",\"card " + std::to_string(i) + "\"]}";
    };
    // Gives 80 keys of each kind, chosen by i % 3: key3 holds the int 21, key4 the float 1.0 and
    // key5 a string.
    const int keys = 240;
    {
        PrefsStore store = OpenOrFail(file);
        for (int i = 0; i < keys; ++i) {
            const std::string k = "key" + std::to_string(i);
            ASSERT_TRUE(i % 3 == 0   ? store.SetInt(k, i * 7)
                        : i % 3 == 1 ? store.SetFloat(k, static_cast<float>(i) * 0.25f)
                                     : store.SetString(k, text(i)));
        }
    }
    // Read after the block has closed the store; each trial damages a fresh copy of these bytes in
    // its own folder.
    const std::string good = ReadAll(file);
    std::mt19937 rng(11);
    int refused = 0;
    for (int trial = 0; trial < 150; ++trial) {
        TempFolder dir;
        std::string bad = good;
        // Leaves room for four bytes, so the replacement changes content but not the file's
        // length.
        const size_t at = rng() % (bad.size() - 4);
        bad.replace(at, 4, "\xFF\xFF\xFF\xFF");
        WriteAll(dir.path / "prefs.db", bad);
        SCOPED_TRACE("0xFF at offset " + std::to_string(at));
        std::string error;
        auto store = PrefsStore::Open(dir.path / "prefs.db", &error);
        if (!store) {
            // Counted so that the test cannot pass with the damage going unnoticed in all 150
            // trials.
            ++refused;
            EXPECT_NE(error.find((dir.path / "prefs.db").string()), std::string::npos) << error;
            EXPECT_EQ(ReadAll(dir.path / "prefs.db"), bad);
            EXPECT_EQ(Listing(dir.path), std::set<std::string>{"prefs.db"});
            continue;
        }
        ASSERT_EQ(store->Keys().size(), static_cast<size_t>(keys));
        // An accepted store must be right in full. The stored numbers are all zero or more, so the
        // default of -1 cannot pass for one of them.
        for (int i = 0; i < keys; ++i) {
            const std::string k = "key" + std::to_string(i);
            bool right = i % 3 == 0   ? store->GetInt(k, -1) == i * 7
                         : i % 3 == 1 ? store->GetFloat(k, -1) == static_cast<float>(i) * 0.25f
                                      : store->GetString(k) == text(i);
            ASSERT_TRUE(right) << k << " reads back wrong";
        }
    }
    // Most of the file is rows and index; some damage must have been met at all.
    EXPECT_GT(refused, 0);
}

// A store of the first format (no check sums) keeps its values and is given its sums when first opened.
TEST(PrefsStore, AStoreOfTheFirstFormatIsBroughtUpToDate) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    ASSERT_EQ(MakeFirstFormatStore(file), "");
    // The first pass finds level 12, brings the store up to date and writes 13. The second expects
    // 12 + 1, which shows that the updated file opens again and takes writes.
    for (int open = 0; open < 2; ++open) {
        PrefsStore store = OpenOrFail(file);
        EXPECT_EQ(store.GetInt("level"), 12 + open);
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        EXPECT_EQ(store.GetFloat("whole"), 3.0f);
        EXPECT_EQ(store.GetString("name"), "Ann");
        ASSERT_TRUE(store.SetInt("level", 13));
    }
    // Reads the format number through SQLite itself, read-only, so the check neither relies on
    // PrefsStore nor changes the file.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

// A refused store whose log still holds data (a game killed before it could fold the log in) keeps both
// files exactly as they were: closing does not fold the log into the refused file.
TEST(PrefsStore, ARefusedStoreKeepsTheLogItWasFoundWith) {
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    // Leaves a complete, closed store. Its write-ahead mode is recorded in the file, so the raw
    // connection below also writes to the log.
    ASSERT_TRUE(OpenOrFail(file).SetInt("level", 3));
    {
        // What a newer game killed mid-run leaves: its change only in the log.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // Without this, closing the last connection would fold the log into prefs.db and delete
        // it, and the state the test needs would be gone.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 9", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const std::string store = ReadAll(file), log = ReadAll(dir.path / "prefs.db-wal");
    // With an empty log the comparisons below would prove nothing.
    ASSERT_FALSE(log.empty());
    std::string error;
    // The main file still carries the old format number; 9 stands only in the log, so the refusal
    // shows that the log was read as well.
    EXPECT_FALSE(PrefsStore::Open(file, &error));
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(file), store);
    EXPECT_EQ(ReadAll(dir.path / "prefs.db-wal"), log);
}

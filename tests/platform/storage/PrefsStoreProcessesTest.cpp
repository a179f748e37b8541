/*
 * Checks that processes and connections sharing one save file lose no committed write. The crowd
 * test forks children that wait on a common pipe, are let go together, write through PrefsStore
 * and send the number of each committed write back on a pipe of their own. The parent collects
 * these numbers in a map, waits for the children to end, then opens the file itself and compares
 * its content with the map. The lock test stays in one process: a second SQLite connection on
 * another thread holds the write lock while the store tries to write.
 */
#include "FirstFormatStore.h"
#include "platform/storage/PrefsStore.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::PrefsStore;
namespace fs = std::filesystem;

namespace {

// How a crowd of game processes uses one data folder: each opens the store `rounds` times, writes its
// own keys and closes it again; process i starts i * staggerMs / processes after the common start.
struct Crowd {
    const char* what;
    int processes;
    int rounds;
    int writesPerRound;
    int staggerMs;
    enum Start { NoFile, EmptyFile, Store, FirstFormatStore } start;
    int batch = 1; // writes committed together in one batch
};

void PrintTo(const Crowd& c, std::ostream* os) {
    *os << c.what;
}

// The parent rebuilds the key from the child's index and the reported number, so no text has to be
// sent: Key(2, 17) is "p2.w17".
std::string Key(int process, int write) {
    return "p" + std::to_string(process) + ".w" + std::to_string(write);
}

// The child's whole life: every write the store reported committed is sent to the parent as its number.
// Exit codes: 0 all done, 3 an open failed, 4 a write failed.
[[noreturn]] void RunChild(const Crowd& c, int index, const fs::path& file, int go, int report) {
    char byte;
    // Blocks until the parent writes the start bytes, of which each child takes one. End of file
    // means the parent went away without giving the start; exit code 5 stands for a failed pipe
    // here and below.
    if (read(go, &byte, 1) != 1) _exit(5);
    // Integer division: with 4 processes and staggerMs 3 the children begin after 0, 0, 1 and 2
    // ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(index * c.staggerMs / c.processes));
    // Runs on through the rounds, so a later round adds new keys instead of overwriting earlier
    // ones.
    int n = 0;
    for (int r = 0; r < c.rounds; ++r) {
        std::string error;
        auto store = PrefsStore::Open(file, &error);
        if (!store) {
            std::fprintf(stderr, "process %d, round %d: %s\n", index, r, error.c_str());
            _exit(3);
        }
        for (int w = 0; w < c.writesPerRound; w += c.batch) {
            const int first = n;
            std::optional<PrefsStore::Batch> batch;
            if (c.batch > 1) batch.emplace(*store);
            // Writes one group and stops early at the end of the round: with 50 writes and a batch
            // of 7, w goes 0, 7, up to 49, and the eighth group holds a single write.
            for (; n < first + c.batch && n - first + w < c.writesPerRound; ++n) {
                const std::string key = Key(index, n);
                // Odd numbers store a string and even ones an int, both made from process and
                // number, so a value under the wrong key shows. Process 3, write 4 stores 300004;
                // n stays far below 100000 in the crowds listed here, so no two processes share an
                // int.
                bool ok = n % 2 ? store->SetString(key, key) : store->SetInt(key, index * 100000 + n);
                if (!ok) _exit(4);
            }
            if (batch && !batch->Commit()) _exit(4);
            // Reported only after the commit, so whatever the parent hears of is a write the store
            // has promised to keep.
            for (int done = first; done < n; ++done)
                if (write(report, &done, sizeof done) != sizeof done) _exit(5);
        }
    }
    _exit(0);
}

class PrefsStoreCrowd : public testing::TestWithParam<Crowd> {};

// Every write a process was told is committed is there afterwards under its own key, no key holds
// another's value, and the store opens cleanly.
TEST_P(PrefsStoreCrowd, KeepsEveryCommittedWriteOfEveryProcess) {
    const Crowd& c = GetParam();
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    if (c.start == Crowd::EmptyFile) std::ofstream(file).flush();
    // The block closes this store before the forks below, because an open SQLite connection must
    // not be carried into a child process.
    if (c.start == Crowd::Store) {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetString("before", "kept"));
    }
    if (c.start == Crowd::FirstFormatStore) {
        ASSERT_EQ(MakeFirstFormatStore(file), "");
    }

    int go[2];
    ASSERT_EQ(pipe(go), 0);
    struct Child {
        pid_t pid;
        int report;
    };
    std::vector<Child> children;
    for (int i = 0; i < c.processes; ++i) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            close(fds[0]);
            RunChild(c, i, file, go[0], fds[1]);
        }
        // Closed before the next fork, so that this child alone holds the write end. Otherwise
        // later children would inherit it, and the read loop below would not see end of file when
        // this child exits.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    close(go[0]);
    const std::string start(static_cast<size_t>(c.processes), 'g');
    ASSERT_EQ(write(go[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
    close(go[1]);

    std::map<std::string, int> committed; // key -> process
    for (size_t i = 0; i < children.size(); ++i) {
        int n = 0;
        while (read(children[i].report, &n, sizeof n) == sizeof n)
            committed[Key(static_cast<int>(i), n)] = static_cast<int>(i);
        close(children[i].report);
        int status = 0;
        waitpid(children[i].pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "process " << i << " ended with status " << status << " (3: open failed, 4: write failed)";
    }
    EXPECT_EQ(committed.size(), static_cast<size_t>(c.processes * c.rounds * c.writesPerRound));

    std::string error;
    auto store = PrefsStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    size_t missing = 0, wrong = 0;
    for (const auto& [key, process] : committed) {
        const int n = std::stoi(key.substr(key.find(".w") + 2));
        bool right = n % 2 ? store->GetString(key) == key : store->GetInt(key, -1) == process * 100000 + n;
        if (!store->HasKey(key))
            ++missing;
        else if (!right)
            ++wrong;
    }
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(wrong, 0u);
    // Keys that were there before the crowd: openAndCloseOften must end with 4 * 40 * 2 + 1 = 321
    // keys.
    const size_t before = c.start == Crowd::Store ? 1 : c.start == Crowd::FirstFormatStore ? 4 : 0;
    EXPECT_EQ(store->Keys().size(), committed.size() + before);
    if (c.start == Crowd::Store) {
        EXPECT_EQ(store->GetString("before"), "kept");
    }
    if (c.start == Crowd::FirstFormatStore) {
        EXPECT_EQ(store->GetInt("level"), 12);
        EXPECT_EQ(store->GetString("name"), "Ann");
    }
    // No temporary files of the creation are left behind.
    for (auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().rfind("prefs.db", 0), 0u) << e.path();
    // A name such as prefs.db.new passes the loop above because it begins with prefs.db, so the
    // ending is looked for separately.
    for (auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(OneDataFolder, PrefsStoreCrowd,
                         testing::Values(Crowd{"createTogether", 8, 1, 40, 0, Crowd::NoFile},
                                         Crowd{"replaceEmptyTogether", 6, 1, 40, 0, Crowd::EmptyFile},
                                         Crowd{"openAndCloseOften", 4, 40, 2, 3, Crowd::Store},
                                         Crowd{"openAndCloseOftenFromNothing", 4, 40, 2, 3, Crowd::NoFile},
                                         Crowd{"manyWritersAtOnce", 8, 2, 50, 0, Crowd::Store},
                                         Crowd{"bringUpToDateTogether", 6, 2, 20, 0, Crowd::FirstFormatStore},
                                         Crowd{"manyWritersOfBatches", 8, 2, 50, 0, Crowd::Store, 7}),
                         [](const auto& p) { return std::string(p.param.what); });

// A write, or a batch's commit, that meets another writer's lock waits for it instead of failing, and
// lands.
TEST(PrefsStoreLock, AWriteWaitsForAnotherWritersLock) {
    const std::pair<const char*, bool (*)(PrefsStore&)> kWrites[] = {
        {"one write", [](PrefsStore& s) { return s.SetInt("waited", 1); }},
        {"a batch",
         [](PrefsStore& s) {
             PrefsStore::Batch batch(s);
             s.SetInt("waited", 1);
             s.SetString("too", "yes");
             return batch.Commit();
         }},
    };
    for (auto [what, writeIt] : kWrites) {
        SCOPED_TRACE(what);
        TempFolder dir;
        const fs::path file = dir.path / "prefs.db";
        std::string error;
        auto store = PrefsStore::Open(file, &error);
        ASSERT_TRUE(store) << error;
        std::atomic<int> lock{0}; // 1: held, 2: could not be taken
        std::thread other([&] {
            sqlite3* raw = nullptr;
            sqlite3_open(file.c_str(), &raw);
            // IMMEDIATE takes the write lock now; a plain BEGIN would hold nothing until its first
            // read or write.
            lock = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        });
        while (lock == 0)
            std::this_thread::yield();
        // A failed ASSERT returns from the test, and destroying a thread that is still joinable
        // terminates the program, so it is joined first.
        if (lock != 1) other.join();
        ASSERT_EQ(lock, 1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(writeIt(*store));
        auto waited = std::chrono::steady_clock::now() - start;
        other.join();
        // The lock is held for 400 ms, so a bound of 100 leaves 300 ms for this thread to be
        // scheduled late.
        EXPECT_GE(waited, std::chrono::milliseconds(100)); // it did meet the lock
        EXPECT_EQ(store->GetInt("waited"), 1);
    }
}

} // namespace

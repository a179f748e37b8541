#include "StoreFilesHelpers.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "support/RefusedKey.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::PrefsStore;
namespace fs = std::filesystem;
using namespace store_test;

namespace {

// Errors logged while it lives.
struct HeardErrors {
    std::vector<std::string> messages;
    int id = platform::Log::Current().Subscribe(
        [this](platform::LogType t, const std::string& m, const std::string&) {
            if (t == platform::LogType::Error) messages.push_back(m);
        });
    ~HeardErrors() { platform::Log::Current().Unsubscribe(id); }
};

using Strings = std::vector<std::string>;

} // namespace

// While a batch is open its writes are only queued: the store's own reads see them, the file does not;
// Commit() puts them all in at once.
TEST(PrefsStoreBatch, ReadsSeeQueuedWritesThatLandTogetherOnCommit) {
    TestServices services; // the second Commit() logs
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    PrefsStore store = OpenOrFail(file);
    ASSERT_TRUE(store.SetString("coins", "1000"));
    ASSERT_TRUE(store.SetInt("gone", 7));
    {
        PrefsStore::Batch batch(store);
        EXPECT_TRUE(store.InBatch());
        EXPECT_TRUE(store.SetString("coins", "950"));
        EXPECT_TRUE(store.SetInt("attack", 1));
        EXPECT_TRUE(store.SetFloat("volume", 0.25f));
        EXPECT_TRUE(store.DeleteKey("gone"));
        EXPECT_EQ(store.GetString("coins"), "950");
        EXPECT_EQ(store.GetInt("attack"), 1);
        EXPECT_EQ(store.GetFloat("volume"), 0.25f);
        EXPECT_EQ(store.GetInt("attack", -1), 1);
        EXPECT_EQ(store.GetString("attack", "other kind"), "other kind");
        EXPECT_EQ(store.KindOf("volume"), PrefsStore::Kind::Float);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("gone", -1), -1);
        EXPECT_EQ(store.Keys(), (Strings{"attack", "coins", "volume"}));
        EXPECT_EQ(CommittedKeys(file), (Strings{"coins", "gone"}));

        EXPECT_TRUE(batch.Commit());
        EXPECT_FALSE(store.InBatch());
        EXPECT_FALSE(batch.Commit()); // once only
    }
    EXPECT_EQ(CommittedKeys(file), (Strings{"attack", "coins", "volume"}));
    PrefsStore reopened = OpenOrFail(file); // the check sums of the batch's rows hold
    EXPECT_EQ(reopened.GetString("coins"), "950");
    EXPECT_EQ(reopened.GetInt("attack"), 1);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.25f);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

namespace {
// One way of using a group of batches: what it does inside the outer batch, what the outer Commit()
// returns, and whether the group's writes are kept.
struct GroupCase {
    const char* what;
    std::function<void(PrefsStore&)> inside;
    bool committed;
    size_t errors;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.what;
}
} // namespace

class PrefsStoreGroup : public testing::TestWithParam<GroupCase> {};

TEST_P(PrefsStoreGroup, LandsWholeOrNotAtAll) {
    const GroupCase& c = GetParam();
    TestServices services;
    HeardErrors heard;
    PrefsStore store = PrefsStore::InMemory();
    ASSERT_TRUE(store.SetInt("level", 1));
    bool outer = false;
    {
        PrefsStore::Batch batch(store);
        store.SetInt("level", 2);
        store.SetString("paid", "yes");
        c.inside(store);
        outer = batch.Commit();
    }
    EXPECT_EQ(outer, c.committed);
    EXPECT_FALSE(store.InBatch());
    EXPECT_EQ(store.GetInt("level"), c.committed ? 2 : 1);
    EXPECT_EQ(store.HasKey("paid"), c.committed);
    EXPECT_EQ(store.HasKey("inner"), c.committed);
    EXPECT_EQ(heard.messages.size(), c.errors) << (heard.messages.empty() ? "" : heard.messages.back());
    if (!c.committed && !heard.messages.empty()) {
        EXPECT_NE(heard.messages.back().find("none of them was kept"), std::string::npos)
            << heard.messages.back();
    }
    // The store writes at once again afterwards.
    EXPECT_TRUE(store.SetInt("after", 1));
    EXPECT_EQ(store.GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Nesting, PrefsStoreGroup,
                         testing::Values(GroupCase{"innerCommitted",
                                                   [](PrefsStore& s) {
                                                       PrefsStore::Batch inner(s);
                                                       s.SetInt("inner", 1);
                                                       EXPECT_TRUE(inner.Commit());
                                                       EXPECT_TRUE(s.InBatch()); // still the outer one's
                                                       EXPECT_EQ(s.GetInt("inner"), 1);
                                                   },
                                                   true, 0},
                                         GroupCase{"innerLeftWithoutCommit",
                                                   [](PrefsStore& s) {
                                                       PrefsStore::Batch inner(s);
                                                       s.SetInt("inner", 1);
                                                   },
                                                   false, 1},
                                         GroupCase{"innerAfterTheGroupFailed",
                                                   [](PrefsStore& s) {
                                                       s.SetInt("inner", 1);
                                                       { PrefsStore::Batch dropped(s); }
                                                       PrefsStore::Batch inner(s);
                                                       EXPECT_FALSE(inner.Commit());
                                                   },
                                                   false, 1},
                                         GroupCase{"refusedNaN",
                                                   [](PrefsStore& s) {
                                                       s.SetInt("inner", 1);
                                                       EXPECT_FALSE(s.SetFloat("volume", std::nanf("")));
                                                   },
                                                   false, 2},
                                         GroupCase{"refusedDeleteAll",
                                                   [](PrefsStore& s) {
                                                       s.SetInt("inner", 1);
                                                       EXPECT_FALSE(s.DeleteAll());
                                                   },
                                                   false, 2}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(PrefsStoreBatch, ABatchLeftWithoutCommitKeepsNothing) {
    PrefsStore store = PrefsStore::InMemory();
    ASSERT_TRUE(store.SetInt("level", 1));
    {
        PrefsStore::Batch batch(store);
        store.SetInt("level", 2);
        store.DeleteKey("level");
        store.SetInt("new", 1);
    }
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_EQ(store.Keys(), (Strings{"level"}));
}

// A write that fails inside SQLite halfway through the commit takes the writes before it back with it;
// the caller is told, the log names the key, and the store goes on working.
TEST(PrefsStoreBatch, ACommitThatFailsHalfwayKeepsNoneOfItsWrites) {
    TestServices services;
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    PrefsStore store = OpenOrFail(file);
    ASSERT_TRUE(store.SetString("coins", "1000"));
    RefusedKey refused{file};
    ASSERT_EQ(refused.Refuse("z.cards"), ""); // the last key of the batch, in the order it is written
    HeardErrors heard;
    bool committed = true;
    {
        PrefsStore::Batch batch(store);
        store.SetString("coins", "100");
        store.SetInt("a.count", 10);
        store.SetString("z.cards", "[1,2]");
        committed = batch.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(store.GetString("coins"), "1000");
    EXPECT_FALSE(store.HasKey("a.count"));
    EXPECT_EQ(CommittedKeys(file), (Strings{"coins"}));
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_NE(heard.messages[0].find("key 'z.cards'"), std::string::npos) << heard.messages[0];
    EXPECT_NE(heard.messages[0].find("disk refused the write"), std::string::npos) << heard.messages[0];

    ASSERT_EQ(refused.Undo(), "");
    EXPECT_TRUE(store.SetInt("a.count", 3));
    PrefsStore::Batch again(store);
    store.SetString("z.cards", "[1]");
    EXPECT_TRUE(again.Commit());
    EXPECT_EQ(CommittedKeys(file), (Strings{"a.count", "coins", "z.cards"}));
}

// A child commits group after group, each rewriting the same keys with its round number and adding a key
// of its own, and is killed with SIGKILL while a commit is under way: on reopening, every key holds the
// same round, that round's own key is there and the next one's is not.
TEST(PrefsStoreBatch, AGroupKilledMidCommitIsThereWholeOrNotAtAll) {
    constexpr int kKeys = 400;
    TempFolder dir;
    const fs::path file = dir.path / "prefs.db";
    OpenOrFail(file);
    for (int kill = 0; kill < 6; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefsStore::Open(file);
            if (!store) _exit(2);
            int round = store->GetInt("k0") + 1;
            for (;; ++round) {
                PrefsStore::Batch batch(*store);
                for (int k = 0; k < kKeys; ++k)
                    store->SetInt("k" + std::to_string(k), round);
                store->SetString("round" + std::to_string(round), std::string(2000, 'x'));
                // Told before the commit starts, so that the parent's kill falls in it.
                if (write(fds[1], &round, sizeof round) != sizeof round) _exit(3);
                if (!batch.Commit()) _exit(4);
            }
        }
        close(fds[1]);
        int told = 0;
        while (told < 3 + kill && read(fds[0], &told, sizeof told) == sizeof told) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * kill));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;

        PrefsStore store = OpenOrFail(file);
        const int landed = store.GetInt("k0");
        EXPECT_GE(landed, told - 1) << "kill " << kill; // the commit before the one told had ended
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(store.GetInt("k" + std::to_string(k)), landed) << "kill " << kill << ", key k" << k;
        EXPECT_TRUE(store.HasKey("round" + std::to_string(landed))) << "kill " << kill;
        EXPECT_FALSE(store.HasKey("round" + std::to_string(landed + 1))) << "kill " << kill;
    }
}

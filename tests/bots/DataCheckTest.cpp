/*
 * Runs the consistency check over a table of small stores, one healthy and the others with a
 * single fault each. A case fills a fresh in-memory store through its write function, and the loop
 * compares the problems reported with the text expected. A healthy store must give no problems, a
 * faulty one exactly one.
 */
#include "DataCheck.h"
#include "platform/storage/PrefsStore.h"
#include <functional>
#include <gtest/gtest.h>

using platform::PrefsStore;

// Each case writes a store as a crash or a fault could leave it; the check must name the key and the fault,
// and find nothing in data the game writes normally.
TEST(DataCheck, NamesWhatIsInconsistent) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        const char* problem; // empty: consistent
    } cases[] = {
        {"normal progress",
         [](PrefsStore& s) {
             s.SetString("Currency_Coins", "1250");
             // The highest level allowed here, since the check below is given 10; one more is a
             // fault in a later case.
             s.SetInt("lastPlayedLevel", 10);
             s.SetInt("fakeLevel", 23);
             // The top of the range 0 to 8, so the limit itself must pass.
             s.SetInt("incremental1", 8);
             s.SetString("CardLevels", "[{\"name\":\"a\",\"level\":2}]");
         },
         ""},
        {"negative balance", [](PrefsStore& s) { s.SetString("Currency_Gem", "-5"); },
         "Currency_Gem: the balance -5 is negative"},
        {"balance not a number", [](PrefsStore& s) { s.SetString("Currency_Coins", "12x"); },
         "Currency_Coins: the balance \"12x\" is not a whole number"},
        {"list kept aside", [](PrefsStore& s) { s.SetString("BoughtCards.corrupt", "[1,"); },
         "BoughtCards.corrupt: a value that could not be read"},
        {"list cut off", [](PrefsStore& s) { s.SetString("EquippedCards", "[{\"name\":\"a\""); },
         "EquippedCards: the stored list or record does not read back"},
        {"level past the level scenes", [](PrefsStore& s) { s.SetInt("lastPlayedLevel", 11); },
         "lastPlayedLevel: 11 is outside 1 to 10"},
        {"gate level past its cap", [](PrefsStore& s) { s.SetInt("incremental1", 9); },
         "incremental1: 9 is outside 0 to 8"},
        {"displayed level zero", [](PrefsStore& s) { s.SetInt("fakeLevel", 0); }, "fakeLevel: 0 is outside"},
        {"level stored as text", [](PrefsStore& s) { s.SetString("lastPlayedLevel", "3"); },
         "lastPlayedLevel: stored as another kind"},
    };
    for (const Case& c : cases) {
        PrefsStore store = PrefsStore::InMemory();
        c.write(store);
        auto problems = DataCheck::Problems(store, 10);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Stops the whole test on a wrong count, since the next line reads the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        // Matches only at the start of the message, so a case may give just its beginning, as
        // "fakeLevel: 0 is outside" does without the range.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.name << ": " << problems[0];
    }
}

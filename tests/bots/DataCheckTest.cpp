/*
 * Runs DataCheck::Problems over a table of small stores and compares what it reports with the text
 * each case expects. A case fills a fresh in-memory store through its write function, and the loop
 * at the end then checks that store against one set of limits shared by the whole table. A
 * consistent case must yield no problem, a faulty one exactly one. The numbers in the expected
 * texts depend on those limits, so a changed limit means changed cases too.
 */
#include "DataCheck.h"
#include "platform/storage/PrefsStore.h"
#include <climits>
#include <functional>
#include <gtest/gtest.h>

using platform::PrefsStore;

// Each case writes a store as a crash or a fault could leave it; the check must name the key and the fault,
// and find nothing in data the game writes normally.
TEST(DataCheck, NamesWhatIsInconsistent) {
    // A faulty case should break one rule only, since a second problem in the same store fails the
    // count check in the loop.
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        const char* problem; // empty: consistent
    } cases[] = {
        {"normal progress",
         [](PrefsStore& s) {
             // Several values here sit exactly on their upper bound (level 10, incremental1 at 8,
             // Stat_Attack at 20, card 0 at level 15), which pins the ranges as inclusive. The
             // displayed level 23 shows that fakeLevel may exceed the 10 level scenes.
             s.SetString("Currency_Coins", "1250");
             s.SetInt("lastPlayedLevel", 10);
             s.SetInt("fakeLevel", 23);
             s.SetInt("incremental1", 8);
             s.SetString("CardLevels", "[{\"name\":\"a\",\"level\":2}]");
             s.SetInt("Stat_Attack", 20);
             // Card 1 has no entry, so a list that leaves out a card still counts as consistent.
             s.SetString("CardsCardLevels", "{\"list\":[{\"id\":0,\"count\":3,\"level\":15},"
                                            "{\"id\":2,\"count\":0,\"level\":0}]}");
             s.SetInt("CardsBoughtCardscount", 40);
             s.SetInt("CardsBoughtCardslevel", 12);
         },
         ""},
        {"balance stored as a whole number", [](PrefsStore& s) { s.SetInt("Currency_Coins", 500); },
         "Currency_Coins: stored as int, not as the decimal text a balance is kept in"},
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
         "lastPlayedLevel: stored as text, not as a whole number"},
        // Values that would overflow what the game adds to them.
        {"stat past its last level", [](PrefsStore& s) { s.SetInt("Stat_Attack", INT32_MAX); },
         "Stat_Attack: 2147483647 is outside 0 to 20"},
        {"upgrade level far past play", [](PrefsStore& s) { s.SetInt("incremental2", INT32_MAX); },
         "incremental2: 2147483647 is outside 0 to 1000"},
        {"displayed level far past play", [](PrefsStore& s) { s.SetInt("fakeLevel", INT32_MAX); },
         "fakeLevel: 2147483647 is outside 1 to 1000000"},
        {"card past its last level",
         [](PrefsStore& s) {
             s.SetString("CardsCardLevels", "{\"list\":[{\"id\":1,\"count\":0,\"level\":16}]}");
         },
         "CardsCardLevels: entry 0 (card 1): level 16 is outside 0 to 15"},
        {"card count far past play",
         [](PrefsStore& s) {
             // Level 0 is within range for card 2, which leaves the count as the one fault.
             s.SetString("CardsCardLevels", "{\"list\":[{\"id\":2,\"count\":2147483647,\"level\":0}]}");
         },
         "CardsCardLevels: entry 0 (card 2): count 2147483647 is outside 0 to 1000000"},
        {"unknown card",
         [](PrefsStore& s) {
             s.SetString("CardsCardLevels", "{\"list\":[{\"id\":7,\"count\":0,\"level\":0}]}");
         },
         "CardsCardLevels: entry 0 names card 7, not one of the 3 cards"},
        {"pack counter negative", [](PrefsStore& s) { s.SetInt("CardsBoughtCardscount", -1); },
         "CardsBoughtCardscount: -1 is outside 0 to 1000000"},
    };
    DataCheck::Limits limits;
    limits.levelCountOfGame = 10;
    limits.statMaxLevels = {{"Attack", 20}};
    // Named without the prefix of the stored key: "Attack" here bounds "Stat_Attack".
    limits.cardDatabase = "Cards";
    // Indexed by card id, so card 1 at level 16 is measured against 15. The three entries also
    // make id 7 unknown.
    limits.cardMaxLevels = {15, 15, 5};
    for (const Case& c : cases) {
        PrefsStore store = PrefsStore::InMemory();
        c.write(store);
        auto problems = DataCheck::Problems(store, limits);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Asserted rather than expected because the next line reads problems[0]; a wrong count
        // ends the whole test at this case.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        // A match at position 0 makes this a prefix test, so an expected text may stop early, as
        // "fakeLevel: 0 is outside" does before the range.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.name << ": " << problems[0];
    }
}

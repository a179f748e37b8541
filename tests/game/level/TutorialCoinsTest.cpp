#include "LevelControlsFixture.h"
#include "game/persistence/SaveLoadManager.h"

namespace {

// The tutorial's 30 starting coins: granted while the tutorial is still to be played, whichever of the
// level interface and the tutorial starts first, and once only however often the first battle is opened.
class TutorialCoins : public LevelControlsTest {};

TEST_F(TutorialCoins, AreGrantedOnceAndOnlyWhileTheTutorialIsDueWhateverTheStartOrder) {
    struct Case {
        TutorialAt at;
        bool done;
        int64_t coins;
    } cases[] = {{TutorialAt::BeforeUi, false, 30},
                 {TutorialAt::AfterUi, false, 30},
                 {TutorialAt::BeforeUi, true, 0},
                 {TutorialAt::AfterUi, true, 0},
                 {TutorialAt::None, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at == TutorialAt::BeforeUi  ? "tutorial first"
                                 : c.at == TutorialAt::AfterUi ? "level interface first"
                                                               : "no tutorial") +
                     (c.done ? ", done" : ", due"));
        platform::PrefsStore store = platform::PrefsStore::InMemory();
        if (c.done) store.SetInt("Tutorial", 1);
        tutorialAt = c.at;
        Boot(&store);
        EXPECT_EQ(Coins(), c.coins);
        // Launched again before the tutorial's end: the balance read back is the stored one, and the coins
        // are not granted a second time.
        Boot(&store);
        EXPECT_EQ(Coins(), c.coins);
        engine.reset();
    }
}

} // namespace

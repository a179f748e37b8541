/*
 * Exercises recording an engine run to a journal and replaying it. A journal fixes the seed,
 * screen, frame times and input, so an engine accepts one only while nothing has happened yet and
 * only from the same build. The tests cover those refusals, a full replay against a competing
 * device, and recording that starts too late or runs out of space.
 */
#include "platform/core/Screen.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace platform;

namespace {
// Covers frames 0 to 3 with a different time for each, so a skipped or repeated delta would change
// the total.
const char* kJournal = "journal 1\n"
                       "build b1\n"
                       "seed 5\n"
                       "screen 700 1000\n"
                       "0 delta 0.1\n"
                       "1 delta 0.05\n"
                       "1 down 10 20\n"
                       "2 delta 0.2\n"
                       "3 delta 0.25\n";

// On a parse error the check fails but an empty script is returned, so the calling test does not
// dereference an empty result.
InputScript Journal() {
    std::string err;
    auto s = InputScript::Parse(kJournal, "j.txt", &err);
    EXPECT_TRUE(s) << err;
    return s ? *s : InputScript();
}

// A device that presses the pointer every frame, asks to quit at frame 4 and runs at 1/60 s.
class PressingDevice : public Backend {
public:
    void PollEvents(InputQueue& q) override {
        q.Push({InputEvent::Type::PointerDown, 1, KeyCode::None, 300, 300});
        // The counter is compared before it is raised, so the quit comes with the fifth poll, when
        // frame_ is 4.
        if (frame_++ == 4) q.Push({InputEvent::Type::Quit});
    }
    double FrameSeconds() override { return 1.0 / 60.0; }

private:
    int frame_ = 0;
};
} // namespace

TEST(Replay, AJournalIsRefusedWhenItCannotReproduceTheRun) {
    struct Case {
        const char* what;
        std::string build;
        void (*before)(Engine&);
        const char* error;
    } cases[] = {
        {"another build", "b2", [](Engine&) {}, "j.txt: recorded by build 'b1', this is build 'b2'"},
        {"frames have run", "b1", [](Engine& e) { e.RunFrames(2); },
         "j.txt: a journal replays from the first frame, and 2 frames have run"},
        {"random numbers drawn", "b1", [](Engine& e) { (void)e.random().Value(); },
         "j.txt: a journal replays from the seed, and random numbers have been drawn"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps frames run or numbers drawn in one from causing the
        // refusal in the next.
        Engine e(Engine::Options{1, false});
        e.SetBuildIdentity(c.build);
        c.before(e);
        std::string err;
        EXPECT_FALSE(e.SetScript(Journal(), &err)) << c.what;
        EXPECT_EQ(err, c.error) << c.what;
        EXPECT_FALSE(e.replaying()) << c.what;
    }
}

TEST(Replay, AJournalBringsItsSeedScreenAndFrameTimesAndOutranksTheDevice) {
    Engine e(Engine::Options{1, false});
    e.SetBuildIdentity("b1");
    e.SetBackend(std::make_unique<PressingDevice>());
    std::string err;
    ASSERT_TRUE(e.SetScript(Journal(), &err)) << err;
    // Checked before any frame runs, when the state must equal that of a generator freshly seeded
    // with the journal's 5.
    EXPECT_EQ(e.random().GetState().s[0], Random(5).GetState().s[0]);
    EXPECT_EQ(Screen::width(), 700);
    EXPECT_EQ(Screen::height(), 1000);

    e.Frame();
    EXPECT_FALSE(e.input().GetMouseButton(1)) << "the device's presses are not part of the run";
    EXPECT_DOUBLE_EQ(e.clock().unscaledTimeAsDouble(), 0.1);
    e.Frame();
    // This was frame 1, whose journal entry presses button 0 at (10, 20); the device pushed button
    // 1 at (300, 300).
    EXPECT_TRUE(e.input().GetMouseButtonDown(0));
    EXPECT_EQ(e.input().mousePosition(), Vector3(10, 20, 0));
    // Past the journal's end frames take the backend's time; the device's quit still ends the run.
    e.RunFrames(10);
    // Ten more frames were asked for after the first two, but the quit at frame 4 ends the run
    // with five done.
    EXPECT_EQ(e.frame(), 5);
    EXPECT_TRUE(e.quitRequested());
    // Four journal times plus one device frame: 0.6 + 1/60 seconds.
    EXPECT_DOUBLE_EQ(e.clock().unscaledTimeAsDouble(), 0.1 + 0.05 + 0.2 + 0.25 + 1.0 / 60.0);
}

TEST(Replay, RecordingStartsWithTheFirstFrame) {
    Engine e(Engine::Options{1, false});
    e.RunFrames(1);
    std::string err;
    TempFolder folder;
    std::string path = (folder.path / "late_journal.txt").string();
    EXPECT_FALSE(e.Record(path, &err));
    EXPECT_EQ(err, path + ": a journal records from the first frame, and frames have run");
}

TEST(Replay, AJournalThatFillsTheDiskIsReportedToTheCaller) {
    // A file size limit turns the journal's writes past 4 KB into errors, as a full disk would.
    Engine e(Engine::Options{1, false});
    std::string err;
    TempFolder folder;
    std::string path = (folder.path / "full_journal.txt").string();
    ASSERT_TRUE(e.Record(path, &err)) << err;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // returns an error that the journal can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    e.RunFrames(1000);
    // Limit and signal handler belong to the whole process, so both are put back before the checks
    // and the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(e.journalError(), path + ": writing the input journal failed; recording stopped");
    EXPECT_EQ(e.frame(), 1000); // the run itself goes on
}

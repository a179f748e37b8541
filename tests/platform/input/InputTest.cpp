/*
 * Tests the per-frame input state, the text scripts that stand in for a user, and the journals
 * that record a run for replay. Input is given one frame's events in each BeginFrame and answers
 * for that frame. InputScript turns text into events by frame number, and InputJournal writes text
 * that InputScript reads back. A recording is opened with its header, written frame by frame from
 * 0, closed by destroying it, and only then loaded and asked for each frame's events and delta.
 * Failures give an empty result and a message that names the file and, for bad text, the line.
 */
#include "platform/input/Input.h"
#include "platform/input/InputJournal.h"
#include "platform/input/InputScript.h"
#include "support/TempFolder.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;
using T = InputEvent::Type;

TEST(Input, DownHeldUpHoldForTheWholeFrame) {
    Input in;
    // An event lists its type, button, key, x and y; pointer events leave the key at None.
    in.BeginFrame({{T::PointerDown, 0, KeyCode::None, 10, 20}});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), Vector3(10, 20, 0));
    in.BeginFrame({{T::PointerMove, 0, KeyCode::None, 30, 20}});
    // Down belongs to the frame of the press alone, while held lasts without further events until
    // the release.
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.0f); // 20 pixels at the default sensitivity 0.1
    in.BeginFrame({{T::PointerUp, 0, KeyCode::None, 30, 20}});
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    // A press and release inside one frame: down and up, not held.
    in.BeginFrame({{T::KeyDown, 0, KeyCode::Space}, {T::KeyUp, 0, KeyCode::Space}});
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Space));
    // Held follows the frame's last event. Code that polls only the held state would miss this
    // tap, which is why down and up are kept apart from it.
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    // A frame without events still has to be begun, as this is what clears the down and up answers
    // of the frame before.
    in.BeginFrame({});
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(in.GetKeyUp(KeyCode::Space));
}

TEST(InputScript, ParsesFramesSecondsPercentagesAndExpansions) {
    std::string err;
    // A # starts a comment on a line of its own or after an event. Frames and seconds may be
    // mixed.
    auto s = InputScript::Parse("# a tap and a key\n"
                                "10 tap 50% 25%\n"
                                "0.5s key Space   # half a second in\n"
                                "40 down 3 4 1\n"
                                "41 focus lost\n"
                                "42 resize 1080 1920\n"
                                "43 wheel 0 -1.5\n",
                                "test", &err);
    ASSERT_TRUE(s) << err;
    // The screen size is given here and not to Parse, so percentages follow the size at the time
    // of asking: 50% of 540 is 270 and 25% of 960 is 240.
    auto at10 = s->EventsAt(10, 540, 960);
    ASSERT_EQ(at10.size(), 1u);
    EXPECT_EQ(at10[0].type, T::PointerDown);
    EXPECT_FLOAT_EQ(at10[0].x, 270);
    EXPECT_FLOAT_EQ(at10[0].y, 240);
    // A tap is one line but two events: down in its own frame 10, up in frame 11.
    EXPECT_EQ(s->EventsAt(11, 540, 960)[0].type, T::PointerUp);
    // Seconds count at 60 frames each, so 0.5s is frame 30; like a tap, the key is released one
    // frame later.
    EXPECT_EQ(s->EventsAt(30, 540, 960)[0].key, KeyCode::Space);
    EXPECT_EQ(s->EventsAt(31, 540, 960)[0].type, T::KeyUp);
    // The optional word after the coordinates is the button.
    EXPECT_EQ(s->EventsAt(40, 540, 960)[0].button, 1);
    EXPECT_EQ(s->EventsAt(41, 540, 960)[0].type, T::FocusLost);
    auto at42 = s->EventsAt(42, 540, 960);
    ASSERT_EQ(at42.size(), 1u);
    // A resize carries width and height in x and y, and plain numbers are not scaled by the size
    // passed to EventsAt.
    EXPECT_EQ(at42[0], (InputEvent{T::Resize, 0, KeyCode::None, 1080, 1920}));
    EXPECT_EQ(s->EventsAt(43, 540, 960), (std::vector<InputEvent>{{T::Wheel, 0, KeyCode::None, 0, -1.5f}}));
    EXPECT_EQ(s->lastFrame(), 43);
    EXPECT_FALSE(s->journal()) << "a hand-written script is no journal";
    // Without recorded deltas DeltaAt is empty even for a valid frame, so the caller needs a frame
    // time of its own.
    EXPECT_FALSE(s->DeltaAt(0));
}

TEST(InputScript, BadLinesAreNamedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x tap 1 2", "s.txt:1: 'x' is not a frame number"},
        {"\n5 jump 1 2", "s.txt:2: unknown event 'jump'"},
        {"5 tap 1", "s.txt:1: 'tap' takes X Y [button]"},
        {"5 key Hyper", "s.txt:1: unknown key 'Hyper'"},
        {"5 down 1 2 7", "s.txt:1: button must be 0, 1 or 2"},
        {"1.5 tap 1 2", "s.txt:1: '1.5' is not a frame number"},
        {"-3 quit", "s.txt:1: '-3' is not a frame number"},
        {"5 resize 0 960", "s.txt:1: 'resize' takes a width and a height"},
        {"5 resize 540", "s.txt:1: 'resize' takes a width and a height"},
        {"5 wheel 1", "s.txt:1: 'wheel' takes the notches"},
        {"5 wheel 0 1001", "s.txt:1: 'wheel' takes the notches"},
        // Header lines only open a journal on its first line.
        {"5 quit\njournal 1", "s.txt:2: 'journal' is not a frame number"},
        // Numbers beyond what a frame or a coordinate can be are refused, not rounded or overflowed.
        {"1 quit\n1e300 quit", "s.txt:2: '1e300' is not a frame number"},
        {"1e300s quit", "s.txt:1: '1e300s' is not a frame number"},
        {"9007199254740993 quit", "s.txt:1: '9007199254740993' is not a frame number"},
        {"99999999999999999999 quit", "s.txt:1: '99999999999999999999' is not a frame number"},
        {"150119987579017s quit", "s.txt:1: '150119987579017s' is not a frame number"},
        {"5 move 1e39 0", "s.txt:1: '1e39' is not a coordinate"},
        {"5 move 0 -1000001", "s.txt:1: '-1000001' is not a coordinate"},
        {"5 tap 1001% 0", "s.txt:1: '1001%' is not a coordinate"},
        {"5 move nan 0", "s.txt:1: 'nan' is not a coordinate"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", &err)) << c.text;
        // Only the beginning is compared, so a message may add what would have been right.
        EXPECT_EQ(err.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
    std::string err;
    // The file never opens, so there is no line to name.
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", &err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST(InputScript, TheLargestFramesAndCoordinatesAreKept) {
    std::string err;
    auto s = InputScript::Parse("9007199254740992 move -1000000 1000%\n150119987579016s quit", "s.txt", &err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->events().size(), 2u);
    // The quit stands on the second line but comes first: events are ordered by frame, and this
    // one is 32 frames below the limit.
    EXPECT_EQ(s->events()[0].frame, 9007199254740960); // 150119987579016 s at 60 frames a second
    EXPECT_EQ(s->events()[1].frame, InputScript::kMaxFrame);
    // A million is the largest coordinate either way, and a float holds it exactly.
    EXPECT_EQ(s->events()[1].event.x, -1e6f);
}

TEST(InputScript, HugeWordsAndLinesAreQuotedShort) {
    std::string word(3000, '7');
    std::string err;
    EXPECT_FALSE(InputScript::Parse(word + "x quit", "s.txt", &err));
    // Only the first 40 characters of a bad word are quoted, so a broken file cannot flood the
    // message.
    EXPECT_EQ(err, "s.txt:1: '" + std::string(40, '7') +
                       "...' is not a frame number or a time like 2.5s "
                       "(frames 0 to 2^53)");
    // Blanks count towards the length: the second line has 5006 characters and is refused although
    // its two words are valid.
    EXPECT_FALSE(InputScript::Parse("1 quit\n" + std::string(5000, ' ') + "2 quit", "s.txt", &err));
    EXPECT_EQ(err, "s.txt:2: the line is longer than 4096 characters");
}

TEST(InputScript, FoldersDevicesAndHugeFilesAreRefused) {
    std::string err;
    TempFolder folder;
    EXPECT_FALSE(InputScript::Load(folder.path.string(), &err));
    // A folder is told apart by its kind, with a message of its own, before any question of size.
    EXPECT_NE(err.find("is a folder, not an input script"), std::string::npos) << err;
    // An endless device is read up to the bound, not until memory runs out.
    EXPECT_FALSE(InputScript::Load("/dev/zero", &err));
    EXPECT_EQ(err, "/dev/zero: the input script is larger than 64 MB");
}

TEST(InputJournal, ReadsBackAsTheSameHeaderDeltasAndEvents) {
    TempFolder folder;
    std::string path = (folder.path / "journal.txt").string();
    std::string err;
    // The run settings have two spaces between the options and come back with one, because they
    // are read as words. The store entries must come back exactly as written.
    JournalHeader header{
        "build 7 (test)", 42, 600, 900, "--level 12  --bot x", {"int fakeLevel 3", "text a %"}};
    auto journal = InputJournal::Open(path, header, &err);
    ASSERT_TRUE(journal) << err;
    // Deltas a text form with too few digits would not give back exactly.
    std::vector<double> deltas = {1.0 / 60.0, 0.1 + 0.2, 0.0, 1e-7, 0.33333333333333331};
    // The second frame has no events and survives only through its delta. 13.000001f is the next
    // float above 13, which a text of six digits would lose. Several events in one frame must keep
    // their order.
    std::vector<std::vector<InputEvent>> frames = {
        {{T::Resize, 0, KeyCode::None, 1080, 1920}, {T::PointerDown, 0, KeyCode::None, 12.5f, 700}},
        {},
        {{T::PointerMove, 0, KeyCode::None, 13.000001f, 690}, {T::KeyDown, 0, KeyCode::F1}},
        {{T::PointerUp, 2, KeyCode::None, 13, 690},
         {T::FocusGained},
         {T::FocusLost},
         {T::Wheel, 0, KeyCode::None, 0.1f, -3}},
        {{T::Quit}},
    };
    // Frames are written from 0 without gaps, because the reader refuses a journal whose deltas
    // skip or repeat a frame.
    for (size_t f = 0; f < frames.size(); ++f)
        ASSERT_TRUE(journal->WriteFrame(static_cast<int64_t>(f), deltas[f], frames[f]));
    // The journal has to be destroyed before the file is loaded: closing it writes the end line
    // that complete() looks for.
    journal.reset();

    auto replay = InputScript::Load(path, &err);
    ASSERT_TRUE(replay) << err;
    ASSERT_TRUE(replay->journal());
    EXPECT_EQ(replay->journal()->build, header.build);
    EXPECT_EQ(replay->journal()->seed, 42u);
    EXPECT_EQ(replay->journal()->screenWidth, 600);
    EXPECT_EQ(replay->journal()->screenHeight, 900);
    EXPECT_EQ(replay->journal()->run, "--level 12 --bot x") << "the run's settings, words joined by a space";
    EXPECT_EQ(replay->journal()->store, header.store);
    // The count comes from the frames' deltas, so the frame without events is included.
    EXPECT_EQ(replay->recordedFrames(), 5);
    EXPECT_TRUE(replay->complete()) << "a closed journal ends with its end line";
    for (size_t f = 0; f < frames.size(); ++f) {
        // The size passed differs from the recorded 600 by 900 and must change nothing, since a
        // journal holds pixels and no percentages.
        EXPECT_EQ(replay->EventsAt(static_cast<int64_t>(f), 540, 960), frames[f]) << "frame " << f;
        // Exact equality is meant: a delta that is off in its last bit would let a replay drift
        // away from the recorded run.
        EXPECT_EQ(replay->DeltaAt(static_cast<int64_t>(f)), deltas[f]) << "frame " << f;
    }
    // The five frames are 0 to 4; one step beyond either end gives no delta instead of the nearest
    // one.
    EXPECT_FALSE(replay->DeltaAt(5));
    EXPECT_FALSE(replay->DeltaAt(-1));
}

TEST(InputJournal, DamagedJournalsNameTheBadLine) {
    const std::string header = "journal 1\nbuild b\nseed 3\nscreen 540 960\n";
    // The cases pin the order of a journal: format, header entries once each, then for each frame
    // from 0 its delta before its events, and last the end line with the number of frames. A
    // missing entry is noticed at the first frame line, or at the last line if there is no frame.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"journal 2\n", "j.txt:1: journal format '2' is not one this build reads (it reads 1)"},
        {"journal " + std::string(500, '7') + "\n",
         "j.txt:1: journal format '7777777777777777777777777777777777777777...' is not"},
        {"journal 1\nbuild b\nscreen 540 960\n0 delta 0.01\n",
         "j.txt:4: the journal header lacks its 'seed'"},
        {"journal 1\nbuild b\nseed 3\n", "j.txt:3: the journal header lacks its 'screen'"},
        {"journal 1\nbuild b\nseed 3\nseed 4\n", "j.txt:4: 'seed' appears twice"},
        {"journal 1\nbuild b\nseed -3\n", "j.txt:3: 'seed' takes one whole number"},
        {"journal 1\nbuild b\nseed 3\nscreen 540 0\n", "j.txt:4: 'screen' takes a width and a height"},
        {"journal 1\nbuild\n", "j.txt:2: 'build' takes the identity"},
        {"journal 1\nbuild b\nrun\n", "j.txt:3: 'run' takes the program's settings"},
        {"journal 1\nbuild b\nrun --level 2\nrun --level 3\n", "j.txt:4: 'run' appears twice"},
        {header + "0 delta 0.01\nrun --level 2\n", "j.txt:6: 'run' belongs in the journal header"},
        {header + "0 delta 0.01\n2 delta 0.01\n", "j.txt:6: a delta of frame 2 where frame 1's was due"},
        {header + "0 delta 0.01\n0 delta 0.01\n", "j.txt:6: a delta of frame 0 where frame 1's was due"},
        {header + "0 tap 1 2\n", "j.txt:5: an event of frame 0 outside its frame: no frame's delta"},
        {header + "0 delta 0.01\n1 tap 1 2\n", "j.txt:6: an event of frame 1 outside its frame: the last"},
        {header + "0 delta -0.01\n", "j.txt:5: 'delta' takes the frame's real seconds"},
        {header + "0 delta nan\n", "j.txt:5: 'delta' takes the frame's real seconds"},
        {header + "0 delta 0.01\nseed 4\n", "j.txt:6: 'seed' belongs in the journal header"},
        // A journal cut off in the middle of a line.
        {header + "0 delta 0.01\n1 delta 1.6e-", "j.txt:6: 'delta' takes"},
        {header + "0 delta 0.01\n1 del", "j.txt:6: unknown event 'del'"},
        {header + "0 delta 0.01\n0 move 3", "j.txt:6: 'move' takes X Y"},
        // The end line counts the frames and closes the journal.
        {header + "0 delta 0.01\n2 end\n", "j.txt:6: the journal's end line gives 2 frames where it holds 1"},
        {header + "0 delta 0.01\n1 end\n1 delta 0.01\n", "j.txt:7: a line after the journal's end line"},
        {"3 end\n", "j.txt:1: 'end' lines belong in recorded journals"},
        // Delta lines are the journal's own.
        {"0 delta 0.01\n", "j.txt:1: 'delta' lines belong in recorded journals"},
    };
    for (auto& c : cases) {
        std::string err;
        // Each text is refused as a whole: the sound frames before the bad line are not handed
        // out.
        EXPECT_FALSE(InputScript::Parse(c.text, "j.txt", &err)) << c.text;
        EXPECT_EQ(err.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

TEST(InputJournal, OneCutOffReadsAsIncomplete) {
    // Frames 0 and 1 make two, the number the end line must give.
    const std::string whole =
        "journal 1\nbuild b\nseed 3\nscreen 540 960\n0 delta 0.01\n1 delta 0.01\n2 end\n";
    std::string err;
    auto full = InputScript::Parse(whole, "j.txt", &err);
    ASSERT_TRUE(full) << err;
    EXPECT_TRUE(full->complete());
    // Cut at a line's end, the rest still reads: only the missing end line tells.
    auto cut = InputScript::Parse(whole.substr(0, whole.find("2 end")), "j.txt", &err);
    ASSERT_TRUE(cut) << err;
    // Parse succeeds with or without the end line, so a caller who cares whether the recording is
    // whole has to ask complete(). A cut inside a line can be an error instead, as in the test
    // above.
    EXPECT_FALSE(cut->complete());
    // The frames are counted from the deltas present, not taken from the end line.
    EXPECT_EQ(cut->recordedFrames(), 2);
}

TEST(InputJournal, UnwritableFileIsNamed) {
    std::string err;
    // The folder does not exist, so the file cannot be created; Open reports this at once, before
    // any frame is written.
    EXPECT_FALSE(InputJournal::Open("/nonexistent/dir/journal.txt", {}, &err));
    EXPECT_EQ(err, "/nonexistent/dir/journal.txt: cannot write the input journal");
}

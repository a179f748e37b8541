#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"
#include "platform/input/InputScript.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;
using T = InputEvent::Type;

TEST(Input, DownHeldUpHoldForTheWholeFrame) {
    Input in;
    in.BeginFrame({{T::PointerDown, 0, KeyCode::None, 10, 20}});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), Vector3(10, 20, 0));
    in.BeginFrame({{T::PointerMove, 0, KeyCode::None, 30, 20}});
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
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    in.BeginFrame({});
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(in.GetKeyUp(KeyCode::Space));
}

TEST(InputScript, ParsesFramesSecondsPercentagesAndExpansions) {
    std::string err;
    auto s = InputScript::Parse("# a tap and a key\n"
                                "10 tap 50% 25%\n"
                                "0.5s key Space   # half a second in\n"
                                "40 down 3 4 1\n"
                                "41 focus lost\n",
                                "test", &err);
    ASSERT_TRUE(s) << err;
    auto at10 = s->EventsAt(10, 540, 960);
    ASSERT_EQ(at10.size(), 1u);
    EXPECT_EQ(at10[0].type, T::PointerDown);
    EXPECT_FLOAT_EQ(at10[0].x, 270);
    EXPECT_FLOAT_EQ(at10[0].y, 240);
    EXPECT_EQ(s->EventsAt(11, 540, 960)[0].type, T::PointerUp);
    EXPECT_EQ(s->EventsAt(30, 540, 960)[0].key, KeyCode::Space);
    EXPECT_EQ(s->EventsAt(31, 540, 960)[0].type, T::KeyUp);
    EXPECT_EQ(s->EventsAt(40, 540, 960)[0].button, 1);
    EXPECT_EQ(s->EventsAt(41, 540, 960)[0].type, T::FocusLost);
    EXPECT_EQ(s->lastFrame(), 41);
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
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", &err)) << c.text;
        EXPECT_EQ(err.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
    std::string err;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", &err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST(InputQueue, JournalReplaysAsTheSameEvents) {
    std::string path = testing::TempDir() + "journal.txt";
    InputQueue q;
    std::string err;
    ASSERT_TRUE(q.OpenJournal(path, &err)) << err;
    std::vector<std::vector<InputEvent>> frames = {
        {{T::PointerDown, 0, KeyCode::None, 12.5f, 700}},
        {},
        {{T::PointerMove, 0, KeyCode::None, 13, 690}, {T::KeyDown, 0, KeyCode::F1}},
        {{T::PointerUp, 0, KeyCode::None, 13, 690}, {T::FocusGained}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        for (auto& e : frames[f])
            q.Push(e);
        EXPECT_EQ(q.TakeFrame(static_cast<int64_t>(f)), frames[f]);
    }
    q.CloseJournal();
    auto replay = InputScript::Load(path, &err);
    ASSERT_TRUE(replay) << err;
    for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(replay->EventsAt(static_cast<int64_t>(f), 540, 960), frames[f]) << "frame " << f;
}

/*
 * Tests what the frame loop does around drawing when there is no display: debug lines age and F1
 * flips the overlay. The lines sit in a store reached through DebugLines::Current(), so the
 * fixture clears it before and after each test. The overlay is observed through a backend that
 * notes its last setting at each Draw.
 */
#include "platform/core/DebugLines.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A headless backend that keeps what the frame loop told it about the overlay.
class OverlayBackend : public NullBackend {
public:
    // The engine takes ownership of the backend, so results go to the caller's vector, which must
    // exist whenever Draw runs.
    explicit OverlayBackend(std::vector<bool>& shown) : shown_(shown) {}
    void SetDebugOverlay(bool on) override { overlay_ = on; }
    void Draw(Scene&) override { shown_.push_back(overlay_); }

private:
    std::vector<bool>& shown_;
    bool overlay_ = false;
};
} // namespace

class DrawStep : public EngineTest {
protected:
    DrawStep() { DebugLines::Current().Clear(); }
    ~DrawStep() override { DebugLines::Current().Clear(); }
};

TEST_F(DrawStep, HeadlessFramesAgeDebugLinesToo) {
    DebugLines& lines = DebugLines::Current();
    lines.Add({}, {1, 0, 0});                         // one frame
    lines.Add({}, {0, 1, 0}, Color::green(), 0.5f);   // 30 frames
    lines.Add({}, {0, 0, 1}, Color::white(), 100.0f); // a long one
    Frames(1);
    EXPECT_EQ(lines.lines().size(), 2u);
    // 29 frames in all, one short of the 0.5 s line's 30.
    Frames(28);
    EXPECT_EQ(lines.lines().size(), 2u);
    Frames(1);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.lines()[0].b, Vector3(0, 0, 1));
    // Without a scene the lines age as well.
    engine.scenes().Unload();
    lines.Add({}, {1, 0, 0});
    Frames(1);
    EXPECT_EQ(lines.lines().size(), 1u);
}

TEST_F(DrawStep, F1InTheFramesInputTogglesTheOverlay) {
    std::vector<bool> shown;
    engine.SetBackend(std::make_unique<OverlayBackend>(shown));
    auto key = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.key = KeyCode::F1;
        engine.inputQueue().Push(e);
    };
    Frames(1);
    key(InputEvent::Type::KeyDown);
    Frames(1);
    key(InputEvent::Type::KeyUp);
    Frames(2); // held and released: no more toggles
    key(InputEvent::Type::KeyDown);
    Frames(1);
    // Off, on by the first press, unchanged for two frames, off by the second; each press shows in
    // its own frame.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_FALSE(engine.debugOverlay());
}

#include "LevelRun.h"
#include "platform/core/FramePacer.h"
#include "platform/scene/Backend.h"
#include "platform/scene/StateHash.h"
#include <cmath>
#include <gtest/gtest.h>

// A display as the window's frame loop meets it, on a clock of its own: a refresh rate, vsync honoured
// or not, the time a frame takes to draw. Frames are paced the way the window paces them, and a person's
// taps arrive at real times, counted from the first picture shown.
namespace {

struct Display {
    const char* name;
    double refreshHz;   // 0: vsync not honoured, a frame takes only its drawing
    double drawSeconds; // gathering, drawing and the swap's own work
    double vblankPhase; // when the first refresh falls
    // A browser: it calls the loop once a refresh and the loop runs the frames that are due, never waiting.
    bool hostPaced = false;
};

struct TimedTap {
    double at; // seconds after the first picture
    bool down;
};

class SimulatedDisplay : public platform::Backend {
public:
    SimulatedDisplay(Display d, std::vector<TimedTap> taps, platform::Vector2 where)
        : d_(d), taps_(std::move(taps)), where_(where) {}

    void PollEvents(platform::InputQueue& q) override {
        using T = platform::InputEvent::Type;
        while (shown_ && next_ < taps_.size() && taps_[next_].at + firstPicture_ <= now_) {
            q.Push({taps_[next_].down ? T::PointerDown : T::PointerUp, 0, platform::KeyCode::None, where_.x,
                    where_.y});
            ++next_;
        }
    }
    double FrameSeconds() override { return pacer_.FrameSeconds(); }
    void Draw(platform::Scene&) override {
        if (!pacer_.ShouldDraw(now_)) return;
        now_ += d_.drawSeconds;
        if (d_.refreshHz > 0 && !d_.hostPaced) NextRefresh(); // the swap waits for it
        ++draws;
        if (!shown_) shown_ = true, firstPicture_ = now_;
    }
    void EndFrame(int rate) override {
        pacer_.SetRate(rate);
        double wait = pacer_.EndFrame(now_);
        if (!d_.hostPaced) now_ += wait;
    }
    // A browser's next call of the loop.
    void NextRefresh() {
        double period = 1.0 / d_.refreshHz;
        now_ = d_.vblankPhase + std::ceil((now_ - d_.vblankPhase) / period + 1e-9) * period;
    }
    bool Due() const { return pacer_.Due(now_); }
    bool headless() const override { return false; }

    double secondsShown() const { return shown_ ? now_ - firstPicture_ : 0; }
    int draws = 0;

private:
    Display d_;
    std::vector<TimedTap> taps_;
    platform::Vector2 where_;
    platform::FramePacer pacer_;
    double now_ = 0, firstPicture_ = 0;
    bool shown_ = false;
    size_t next_ = 0;
};

// A person tapping four times a second, unevenly (0.2 to 0.3 s apart), each press held 70 to 110 ms.
std::vector<TimedTap> PersonsTaps(double seconds) {
    std::vector<TimedTap> taps;
    uint32_t r = 12345;
    auto uniform = [&r] { return (r = r * 1664525u + 1013904223u) / 4294967296.0; };
    for (double t = 0.5; t < seconds - 0.5; t += 0.2 + 0.1 * uniform()) {
        taps.push_back({t, true});
        taps.push_back({t + 0.07 + 0.04 * uniform(), false});
    }
    return taps;
}

struct Played {
    std::vector<int64_t> releases; // frames on which the bar released
    int64_t frames = 0;
    int draws = 0;
    double seconds = 0;
    uint64_t hash = 0;
};

Played Play(const Display& d, double seconds) {
    LevelRun run(5);
    auto display = std::make_unique<SimulatedDisplay>(d, PersonsTaps(seconds), run.Middle());
    SimulatedDisplay& shown = *display;
    run.engine().SetBackend(std::move(display));
    Played p;
    const int64_t first = run.engine().frame();
    bool cooling = false;
    // The taps end half a second before the frames do.
    auto frame = [&] {
        run.engine().Frame();
        if (run.ui->tapCoolDown && !cooling) p.releases.push_back(run.engine().frame() - first);
        cooling = run.ui->tapCoolDown;
    };
    while (run.engine().frame() - first < static_cast<int64_t>(60 * seconds)) {
        if (!d.hostPaced) {
            frame();
            continue;
        }
        // As the web build's loop: the frames that are due, the last of them drawn, then the next call.
        for (int n = 0; n <= platform::FramePacer::kMaxSkippedDraws && shown.Due(); ++n)
            frame();
        shown.NextRefresh();
    }
    p.frames = run.engine().frame() - first;
    p.draws = shown.draws;
    p.seconds = shown.secondsShown();
    p.hash = platform::StateHash(run.engine());
    return p;
}

} // namespace

TEST(DisplayRate, TheSameTapsReleaseTheBarOnTheSameFramesAtEveryRefreshRate) {
    const double seconds = 40;
    const Display reference{"60 Hz with vsync", 60, 0.004, 0.003};
    const Played at60 = Play(reference, seconds);
    // Four taps a second must release the bar at a steady rhythm: a fill, then its five seconds' rest.
    ASSERT_GE(at60.releases.size(), 5u);
    EXPECT_NEAR(at60.seconds, seconds, 0.05) << "60 frames a second of real time";

    const Display others[] = {
        {"144 Hz with vsync", 144, 0.004, 0.001},
        {"120 Hz with vsync", 120, 0.002, 0.005},
        {"vsync not honoured, 7 ms a frame (about 140 a second unpaced)", 0, 0.007, 0},
        {"vsync not honoured, 1 ms a frame", 0, 0.001, 0},
    };
    for (const Display& d : others) {
        SCOPED_TRACE(d.name);
        const Played p = Play(d, seconds);
        EXPECT_EQ(p.releases, at60.releases);
        EXPECT_NEAR(p.seconds, seconds, 0.05);
        EXPECT_EQ(p.hash, at60.hash) << "the whole battle plays the same, frame for frame";
    }
}

// Where frames cannot start on the schedule's instant (a machine too slow to draw every frame, a browser that
// runs code only when it calls), a tap can fall a frame later or sooner, and a bar just short of full then
// releases at the next tap: the releases stay within a tap of each other (a person's taps come 12 to 18
// frames apart), and the game still plays 60 frames a second.
TEST(DisplayRate, ASlowDisplayAndABrowserAtAnyRatePlaySixtyFramesASecond) {
    const double seconds = 40;
    const Played at60 = Play({"60 Hz with vsync", 60, 0.004, 0.003}, seconds);
    const Display others[] = {
        {"25 ms to draw, vsync not honoured", 0, 0.025, 0},
        {"a browser at 60 Hz", 60, 0.004, 0.011, true},
        {"a browser at 144 Hz", 144, 0.004, 0.002, true},
        {"a browser at 120 Hz, 12 ms to draw", 120, 0.012, 0.004, true},
    };
    for (const Display& d : others) {
        SCOPED_TRACE(d.name);
        const Played p = Play(d, seconds);
        EXPECT_NEAR(p.seconds, seconds, 0.1);
        ASSERT_EQ(p.releases.size(), at60.releases.size());
        for (size_t i = 0; i < p.releases.size(); ++i)
            EXPECT_NEAR(static_cast<double>(p.releases[i]), static_cast<double>(at60.releases[i]), 18);
    }
    // Drawing takes 25 ms: pictures come at about 40 a second, the game's frames stay at 60.
    const Played slow = Play(others[0], seconds);
    EXPECT_LT(slow.draws, slow.frames * 3 / 4);
    EXPECT_GT(slow.draws, slow.frames / 2);
}

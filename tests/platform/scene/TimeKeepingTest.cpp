#include "support/EngineFixture.h"
#include <map>

using namespace platform;

// A wait of k frames' worth of scaled time ends in exactly frame k after the one it began in, for every
// kind of timed call, started in any frame of the first second, at time scales 1 and 3.
namespace {
enum class Kind { Routine, Invoke, CallDelayed, DestroyAfter };
const char* Name(Kind k) {
    switch (k) {
    case Kind::Routine:
        return "WaitForSeconds";
    case Kind::Invoke:
        return "Invoke";
    case Kind::CallDelayed:
        return "CallDelayed";
    case Kind::DestroyAfter:
        return "Destroy after a delay";
    }
    return "";
}

struct Timed {
    int64_t started = 0;
    int64_t expected = 0;
    int64_t ended = -1;
};

// Starts, in its update of each frame of the first second, one timed call of its kind per wait length.
class Starter : public Behaviour {
public:
    Starter(Kind kind, float scale, std::vector<int> frames, std::vector<Timed>& out)
        : kind_(kind), scale_(scale), frames_(std::move(frames)), out_(out) {}
    void Update() override {
        int64_t now = Engine::Current()->frame();
        if (now >= 60) return;
        for (int k : frames_) {
            size_t index = out_.size();
            out_.push_back({now, now + k, -1});
            float seconds = static_cast<float>(k) * scale_ / 60.0f;
            auto done = [this, index] { out_[index].ended = Engine::Current()->frame(); };
            switch (kind_) {
            case Kind::Routine:
                StartRoutine(Wait(seconds, done));
                break;
            case Kind::Invoke: {
                std::string op = "Op" + std::to_string(index);
                ExposeOperation(op, done);
                Invoke(op, seconds);
                break;
            }
            case Kind::CallDelayed:
                CallDelayed(done, seconds);
                break;
            case Kind::DestroyAfter: {
                SceneObject& doomed = scene().CreateObject("doomed");
                scene().Destroy(doomed, seconds);
                doomed_.emplace(index, Ref<SceneObject>(doomed));
                break;
            }
            }
        }
    }
    // Called after each frame: the frame at whose end an object was destroyed.
    void Check(int64_t frame) {
        for (auto it = doomed_.begin(); it != doomed_.end();)
            if (!it->second) {
                out_[it->first].ended = frame;
                it = doomed_.erase(it);
            } else {
                ++it;
            }
    }

private:
    static Routine Wait(float seconds, std::function<void()> done) {
        co_await WaitForSeconds{seconds};
        done();
    }
    Kind kind_;
    float scale_;
    std::vector<int> frames_;
    std::vector<Timed>& out_;
    std::map<size_t, Ref<SceneObject>> doomed_;
};
} // namespace

TEST(TimeKeeping, WaitsOfWholeFramesEndInExactlyThatManyFrames) {
    // 0.25 s to 5 s at scale 1 (15 to 300 frames), and a few odd lengths.
    const std::vector<int> waits{1, 7, 15, 30, 31, 45, 90, 100, 180, 300};
    for (Kind kind : {Kind::Routine, Kind::Invoke, Kind::CallDelayed, Kind::DestroyAfter})
        for (float scale : {1.0f, 3.0f}) {
            Engine engine(Engine::Options{1, false});
            engine.scenes().LoadSceneNow("t", nullptr);
            engine.clock().SetTimeScale(scale);
            std::vector<Timed> timed;
            timed.reserve(60 * waits.size());
            Starter& s =
                engine.activeScene().CreateObject("s").AddComponent<Starter>(kind, scale, waits, timed);
            engine.AddFrameObserver([&s](Engine& e) { s.Check(e.frame()); });
            engine.RunFrames(60 + 301);
            ASSERT_EQ(timed.size(), 60 * waits.size());
            int late = 0;
            for (const Timed& t : timed)
                if (t.ended != t.expected) {
                    if (late++ < 3)
                        ADD_FAILURE()
                            << Name(kind) << " at scale " << scale << ": started in frame " << t.started
                            << ", expected to end in " << t.expected << ", ended in " << t.ended;
                }
            EXPECT_EQ(late, 0) << Name(kind) << " at scale " << scale << " of " << timed.size();
        }
}

TEST(TimeKeeping, LongRunsKeepExactTimeAndFixedSteps) {
    // An hour of headless frames: the clock reads exactly 3600 s and holds exactly 180000 steps of 0.02 s.
    Clock c;
    int64_t steps = 0;
    for (int i = 0; i < 60 * 3600; ++i) {
        c.BeginFrame(1.0 / 60.0);
        while (c.ConsumeFixedStep())
            ++steps;
        c.EndFixedSteps();
    }
    EXPECT_EQ(c.timeAsDouble(), 3600.0);
    EXPECT_EQ(c.unscaledTimeAsDouble(), 3600.0);
    EXPECT_EQ(steps, 180000);
    EXPECT_EQ(c.fixedTime(), 3600.0f);
}

TEST(TimeKeeping, UnevenRealFramesSumWithoutDriftAndScaleByTheTimeScale) {
    // Windowed frames of arbitrary length: each is rounded to ticks, the remainder carried, so the clocks
    // stay within half a tick of the exact sums.
    Clock c;
    c.SetTimeScale(0.7f);
    double real = 0;
    for (int i = 0; i < 10000; ++i) {
        double d = 0.011 + 0.0123 * static_cast<double>((i * 7919) % 13) / 13.0;
        c.BeginFrame(d);
        real += d;
    }
    const double halfTick = 0.5 / static_cast<double>(kTicksPerSecond);
    EXPECT_NEAR(c.unscaledTimeAsDouble(), real, halfTick);
    EXPECT_NEAR(c.timeAsDouble(), real * 0.7f, 2 * halfTick);
}

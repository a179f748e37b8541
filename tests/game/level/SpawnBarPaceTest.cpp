#include "../LevelFixture.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/core/Screen.h"
#include "platform/ui/Slider.h"

namespace {
struct Pace {
    bool tutorial;
    int tapsPerSecond;
    double minSeconds, maxSeconds; // from the first tap to the release
};

class SpawnBarPace : public LevelTest, public ::testing::WithParamInterface<Pace> {};
} // namespace

// The bar is the game's main verb: steady taps from an empty bar fill it in about 3 s at three a second
// and in about 1.5 s at five, in the first battle (whose bar drains half as fast) and after it.
TEST_P(SpawnBarPace, SteadyTapsFillTheBarInAboutTheirTime) {
    const Pace pace = GetParam();
    if (!pace.tutorial) SaveLoadManager::SetTutorialShowed();
    OpenLevel(1);
    ASSERT_EQ(Find<TutorialBehaviour>().Tutorial, pace.tutorial);
    ui().StartLevel();
    ASSERT_EQ(ui().tapBarSlider->value(), 0.0f);
    using T = platform::InputEvent::Type;
    const float x = 0.5f * static_cast<float>(platform::Screen::width()),
                y = 0.6f * static_cast<float>(platform::Screen::height());
    const int every = 60 / pace.tapsPerSecond;
    int frames = 0;
    for (; frames < 600 && !ui().tapCoolDown; ++frames) {
        if (frames % every == 0) engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, x, y});
        if (frames % every == 3) engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, x, y});
        Frames(1);
    }
    ASSERT_TRUE(ui().tapCoolDown) << "the bar never filled";
    const double seconds = (frames - 1) / 60.0;
    EXPECT_GE(seconds, pace.minSeconds);
    EXPECT_LE(seconds, pace.maxSeconds);
}

INSTANTIATE_TEST_SUITE_P(ThreeAndFiveASecond, SpawnBarPace,
                         ::testing::Values(Pace{false, 3, 2.5, 3.5}, Pace{false, 5, 1.0, 2.0},
                                           Pace{true, 3, 1.5, 3.5}, Pace{true, 5, 0.8, 2.0}));

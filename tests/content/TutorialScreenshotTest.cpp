#include "game/ArmyFixture.h"
#include "support/OffscreenShots.h"
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using shots::Box;
using shots::BoxOf;
using shots::Share;

namespace {

bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.55f && c.b < 0.35f;
}
bool White(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool HintText(Color c) {
    return Gold(c) || White(c);
}

// The first battle on a window of one screen shape, drawn at every frame from its start.
class TutorialShot : public ArmyTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test script runs this under Xvfb)";
        window = shots::AttachOffscreenWindow(engine, GetParam().first, GetParam().second);
        ASSERT_NE(window, nullptr);
        OpenLevel(1);
        ui().tapToStartPanel->SetActive(false);
    }
    std::string Name(const std::string& step) {
        return "tutorial_" + step + "_" + shots::SizeName(GetParam().first, GetParam().second);
    }
    // The hints on the hint canvas this frame (the hand shares the canvas, to keep quiet with them).
    std::vector<SceneObject*> HintsShown() {
        std::vector<SceneObject*> out;
        for (Transform* h : tutorial().hintCanvas->transform().children())
            if (h->sceneObject().activeInHierarchy() && &h->sceneObject() != tutorial().TutorialArrow.Get())
                out.push_back(&h->sceneObject());
        return out;
    }
    // Draws the frame; the hint shown must be `expected` (none when empty), whole on the screen, with its
    // text inside its panel and nothing of it beside the panel.
    void ExpectOneHint(const std::string& step, const std::string& expected) {
        SCOPED_TRACE(step);
        Screenshot s = shots::CaptureFrame(engine, *window, Name(step));
        std::vector<SceneObject*> shown = HintsShown();
        if (expected.empty()) {
            EXPECT_TRUE(shown.empty());
            return;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->name(), expected);
        Box panel = BoxOf(*shown[0], s.height);
        EXPECT_TRUE(panel.Inside(s.width, s.height))
            << "panel " << panel.x0 << ".." << panel.x1 << " x " << panel.y0 << ".." << panel.y1;
        EXPECT_GT(Share(s, panel, HintText), 0.03) << "the hint's text is drawn";
        Box left{0, panel.y0, std::max(panel.x0 - 2, 1), panel.y1};
        Box right{std::min(panel.x1 + 2, s.width - 1), panel.y0, s.width, panel.y1};
        EXPECT_LT(Share(s, left, HintText), 0.01) << "text left of the panel";
        EXPECT_LT(Share(s, right, HintText), 0.01) << "text right of the panel";
    }
    WindowBackend* window = nullptr;
};

TEST_P(TutorialShot, OneHintAtATimeWholeOnTheScreen) {
    ExpectOneHint("start", "");
    ui().StartLevel();
    Frames(1);
    ExpectOneHint("buy", "BuyGatesHint");
    {
        // Its hand taps the button that buys the gates, on every screen shape.
        Screenshot shot = shots::CaptureFrame(engine, *window, Name("buy_hand"));
        Transform* finger =
            tutorial().TutorialObjects[0]->transform().Find("BuyGatesPointer/Bob/Look/IndexRim");
        SceneObject* button = engine.activeScene().Find("GateButton");
        ASSERT_TRUE(finger && button);
        Box tip = BoxOf(finger->sceneObject(), shot.height), target = BoxOf(*button, shot.height);
        EXPECT_TRUE(tip.Overlaps(target)) << "the finger at " << tip.x0 << ".." << tip.x1 << " x " << tip.y0
                                          << ".." << tip.y1 << ", the button at " << target.x0 << ".."
                                          << target.x1 << " x " << target.y0 << ".." << target.y1;
        EXPECT_TRUE(tip.Inside(shot.width, shot.height));
    }
    MultiplierController& a = BuyGate();
    MultiplierController& b = BuyGate();
    Seconds(0.5f);
    ExpectOneHint("drag", "DragHint");
    Vector3 up{0, 1.3f, 0};
    Drag(a.transform().position() + up, b.transform().position() + up);
    ASSERT_EQ(tutorial().currentState, 4);
    ExpectOneHint("bar", "SpawnBarHint");
    tutorial().TutorialState(4);
    ExpectOneHint("done", "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialShot,
                         testing::Values(std::pair{540, 960}, std::pair{360, 800}, std::pair{768, 1024}),
                         [](const auto& p) { return shots::SizeName(p.param.first, p.param.second); });

// A first battle (the tutorial's hint up) or a returning player's, the same seed and no other input,
// drawn at the moment after `act` plus `frames`; with the box the hint stood in.
struct ResultShot {
    Screenshot picture;
    Box hint;
};
ResultShot DrawResult(bool tutorial, const std::function<void(InGameUI&)>& act, int frames,
                      const std::string& name) {
    PrefsStore store = PrefsStore::InMemory();
    if (!tutorial) store.SetInt("Tutorial", 1);
    ResultShot out;
    Engine engine(Engine::Options{1, false, &store});
    engine.scenes().SetBuildList(content::SceneList());
    EXPECT_TRUE(engine.scenes().LoadSceneNow(1));
    WindowBackend* window = shots::AttachOffscreenWindow(engine, 540, 960);
    if (!window) return out;
    engine.RunFrames(2);
    InGameUI* ui = engine.activeScene().FindObjectOfType<InGameUI>();
    ui->StartLevel();
    engine.RunFrames(30);
    // Found only while it shows (a returning player's battle has none).
    SceneObject* hint = engine.activeScene().Find("BuyGatesHint");
    EXPECT_EQ(hint != nullptr, tutorial);
    act(*ui);
    engine.RunFrames(frames);
    out.picture = shots::CaptureFrame(engine, *window, name + (tutorial ? "_tutorial" : "_returning"));
    if (hint) out.hint = BoxOf(*hint, out.picture.height);
    return out;
}

TEST(TutorialResultShot, NoHintOverAResultPanelOrTheTransition) {
    TF_SKIP_WITHOUT_DISPLAY();
    struct Case {
        const char* name;
        std::function<void(InGameUI&)> act;
        int frames;
    };
    const Case cases[] = {
        {"fail_panel", [](InGameUI& u) { u.StartRoutine(u.LevelFail()); }, 30},
        {"win_panel", [](InGameUI& u) { u.StartRoutine(u.LevelComplete()); }, 200},
        {"transition", [](InGameUI& u) { u.RestartLevel(); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultShot first = DrawResult(true, c.act, c.frames, c.name);
        ResultShot returning = DrawResult(false, c.act, c.frames, c.name);
        ASSERT_FALSE(first.picture.empty());
        ASSERT_TRUE(first.hint.Inside(first.picture.width, first.picture.height));
        // Where the hint stood, the first battle's picture is the returning player's.
        const Box& b = first.hint;
        int differ = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++all) {
                Color p = first.picture.PixelAt(x, y), q = returning.picture.PixelAt(x, y);
                float d = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
                if (d > 0.12f) ++differ;
            }
        EXPECT_LT(static_cast<double>(differ) / std::max(all, 1), 0.02) << differ << " of " << all;
    }
}

} // namespace

#include "bots/Bot.h"
#include "bots/BotDriver.h"
#include "bots/BotView.h"
#include "content/SceneList.h"
#include "content/UiBuild.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/PointerDispatch.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Vector2;

namespace {

// A real level scene played by a bot, with every press the bot makes noted: where it landed, in which
// frame, and whether an interface element took it.
class BotPlay : public ::testing::Test {
public:
    struct Press {
        int64_t frame;
        Vector2 at;
        bool onInterface;
        std::string pressed; // the interface element that took the press
    };

    BotPlay() : engine(platform::Engine::Options{3, false, &store, nullptr}) {
        const char* src = std::getenv("TF_SOURCE_DIR");
        platform::DataFiles::SetRoot(src ? std::filesystem::path(src) / "data" : std::filesystem::path());
        platform::Screen::SetSize(540, 960);
        engine.scenes().SetBuildList(content::SceneList());
        logId = engine.log().Subscribe([this](platform::LogType, const std::string& m, const std::string&) {
            if (m.rfind("bot ", 0) == 0) notes.push_back(m);
        });
        engine.AddFrameObserver([this](platform::Engine& e) {
            const platform::Input& in = e.input();
            if (!in.GetMouseButtonDown(0)) return;
            auto* d = e.activeScene().FindSystem<platform::PointerDispatch>();
            platform::SceneObject* took = d ? d->pressedObject() : nullptr;
            presses.push_back({e.frame(),
                               {in.mousePosition().x, in.mousePosition().y},
                               took != nullptr,
                               took ? took->name() : std::string()});
        });
    }
    ~BotPlay() override {
        engine.log().Unsubscribe(logId);
        engine.scenes().Unload();
    }

    void Play(const char* bot) {
        BotDriver::Attach(engine, Bot::Make(bot, 7));
        ASSERT_TRUE(engine.scenes().LoadSceneNow(0)); // the boot scene opens the stored level
    }
    InGameUI* ui() { return engine.activeScene().FindObjectOfType<InGameUI>(); }
    Vector2 ScreenOf(platform::Vector3 world) {
        platform::Vector3 p = platform::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    platform::PrefsStore store = platform::PrefsStore::InMemory();
    platform::Engine engine;
    std::vector<Press> presses;
    std::vector<std::string> notes;
    int logId = 0;
};

TEST_F(BotPlay, IdleStartsTheLevelAndDoesNothingElse) {
    Play("idle");
    engine.RunFrames(600);
    ASSERT_TRUE(ui());
    EXPECT_TRUE(ui()->levelStarted);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].onInterface) << "the press lands on the tap-to-start panel";
}

TEST_F(BotPlay, TapperTapsAboutFiveTimesASecondOnNoControl) {
    Play("tapper");
    engine.RunFrames(60);
    ASSERT_TRUE(ui() && ui()->levelStarted);
    // A control in the middle of where a thumb taps.
    platform::Scene& s = engine.activeScene();
    content::UiBuild::CaptionButton(s, "MiddleButton", s.Find("Interface")->transform(), {0.5f, 0.45f},
                                    {0, 0}, {400, 300}, platform::Color::white(), "", 10);
    presses.clear();
    engine.RunFrames(30 * 60);
    ASSERT_FALSE(ui()->levelFinished) << "the battle must still run for the count to mean anything";
    double perSecond = static_cast<double>(presses.size()) / 30.0;
    EXPECT_GE(perSecond, 4.0);
    EXPECT_LE(perSecond, 6.0);
    float minX = 1e9f, maxX = -1e9f;
    for (const Press& p : presses) {
        EXPECT_FALSE(p.onInterface) << "a tap at " << p.at.x << "," << p.at.y << " pressed a control";
        minX = std::min(minX, p.at.x);
        maxX = std::max(maxX, p.at.x);
    }
    EXPECT_GT(maxX - minX, 150.0f) << "taps land at varied points";
}

// Each bot plays the first battle (tutorial and all) at a person's pace: its gestures start at least its
// pace apart, so no second holds more than five (the tapper's) or four (the builder's and the general's,
// purchases, drags and orders among them), and a drag takes the time a finger takes.
struct Pace {
    const char* bot;
    int mostInASecond;
    double leastPerSecond; // on average over the battle
};
class BotPace : public BotPlay, public ::testing::WithParamInterface<Pace> {};

TEST_P(BotPace, GesturesComeAtAPersonsPaceAndDragsTakeAFingersTime) {
    const Pace pace = GetParam();
    struct Gesture {
        int64_t down = -1, up = -1;
        Vector2 from, to;
    };
    std::vector<Gesture> gestures;
    engine.AddFrameObserver([&](platform::Engine& e) {
        const platform::Input& in = e.input();
        Vector2 at{in.mousePosition().x, in.mousePosition().y};
        if (in.GetMouseButtonDown(0)) gestures.push_back({e.frame(), -1, at, at});
        if (in.GetMouseButtonUp(0) && !gestures.empty())
            gestures.back().up = e.frame(), gestures.back().to = at;
    });
    Play(pace.bot);
    engine.RunFrames(90 * 60);
    ASSERT_TRUE(ui() && ui()->levelStarted);
    ASSERT_GT(gestures.size(), 20u);
    size_t first = 0, drags = 0;
    for (size_t i = 0; i < gestures.size(); ++i) {
        while (gestures[first].down + 60 <= gestures[i].down)
            ++first;
        EXPECT_LE(static_cast<int>(i - first + 1), pace.mostInASecond)
            << "in the second to frame " << gestures[i].down;
        if (gestures[i].up >= 0 && Vector2::Distance(gestures[i].from, gestures[i].to) > 20) {
            ++drags;
            EXPECT_GE(gestures[i].up - gestures[i].down, 30) << "a drag of half a second at least";
        }
    }
    const double seconds = static_cast<double>(gestures.back().down - gestures.front().down) / 60.0;
    const double perSecond = static_cast<double>(gestures.size() - 1) / seconds;
    std::printf("%s: %.2f gestures a second over %.0f s, %zu drags\n", pace.bot, perSecond, seconds, drags);
    EXPECT_GE(perSecond, pace.leastPerSecond);
    if (std::string(pace.bot) != "tapper") {
        EXPECT_GE(drags, 1u) << "the tutorial's gates were merged";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBot, BotPace,
                         ::testing::Values(Pace{"tapper", 5, 4.2}, Pace{"builder", 4, 3.3},
                                           Pace{"general", 4, 3.3}),
                         [](const auto& p) { return std::string(p.param.bot); });

// A bot looks at the frame's end, where a window has just drawn the interface: a control that moved during
// the frame (after the pointer's dispatch laid the interface out) is seen where it now is, headless too, so
// a bot plays the same battle in a window as headless.
TEST_F(BotPlay, TheViewSeesTheInterfaceWhereTheFrameLeftIt) {
    Play("idle");
    engine.RunFrames(60);
    ASSERT_TRUE(ui() && ui()->levelStarted);
    platform::Scene& s = engine.activeScene();
    platform::Button& b =
        content::UiBuild::CaptionButton(s, "Mover", s.Find("Interface")->transform(), {0.5f, 0.5f}, {-300, 0},
                                        {200, 200}, platform::Color::white(), "", 10);
    // Moved by a late update, as a world canvas follows a soldier.
    struct MoveLate : platform::Behaviour {
        platform::RectLayout* rect = nullptr;
        void LateUpdate() override { rect->SetAnchoredPosition({420, 560}); }
    };
    b.sceneObject().AddComponent<MoveLate>().rect = b.GetComponent<platform::RectLayout>();
    BotView view(engine);
    engine.RunFrames(1);
    view.Refresh();
    // The screen is half the canvas's reference size; both places lie on the grass beside the lane.
    EXPECT_TRUE(view.TakesPointer({270 + 210, 480 + 280})) << "where the control is at the frame's end";
    EXPECT_FALSE(view.TakesPointer({270 - 210, 480 + 280})) << "where it was when the frame began";
}

// A press passes through the player's own soldiers (the world's picking skips their layer): a point where a
// soldier stands over a trench presses the trench, and the tapper must not tap there.
TEST_F(BotPlay, APointWhereASoldierStandsOverATrenchTakesThePointer) {
    Play("idle");
    engine.RunFrames(60);
    ASSERT_TRUE(ui() && ui()->levelStarted);
    platform::Scene& s = engine.activeScene();
    platform::SceneObject* pick = s.Find("PickArea");
    ASSERT_TRUE(pick);
    auto* spawner = s.FindObjectOfType<SpawnManager>();
    ASSERT_TRUE(spawner);
    spawner->SpawnSoldier(7, true); // a tank: broad enough to cover the point whatever its pose
    platform::Vector3 at = pick->transform().position();
    spawner->NewSoldier->transform().SetPosition(at);
    engine.RunFrames(2); // the physics takes the soldier where it was put
    spawner->NewSoldier->transform().SetPosition(at);
    BotView view(engine);
    view.Refresh();
    Vector2 p = ScreenOf(at);
    platform::RaycastHit hit;
    ASSERT_TRUE(
        platform::Physics::Of(s).Raycast(platform::Camera::main()->ScreenPointToRay({p.x, p.y, 0}), hit));
    ASSERT_EQ(hit.collider->sceneObject().layer(), 10) << "the ray meets the soldier first";
    EXPECT_TRUE(view.TakesPointer(p));
}

// Taken away after the level's start, so the level has none of these controls whatever its scene builds.
void RemoveNamed(platform::Scene& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        while (platform::SceneObject* o = s.Find(n))
            s.DestroyImmediate(*o);
}

TEST_F(BotPlay, BuilderPressesAnUpgradeOnlyWhenItCanBeBoughtAndMergesEqualGates) {
    Play("builder");
    engine.RunFrames(2);
    ASSERT_TRUE(ui());
    platform::Scene& s = engine.activeScene();
    platform::SceneObject* canvas = s.Find("Interface");
    ASSERT_TRUE(canvas);
    // The level's own upgrades and gates go; the fixture's stand in their place.
    RemoveNamed(s, {"UpgradeToggle", "GateButton", "SpawnRateButton", "IncomeButton"});
    for (platform::SceneObject* g : s.FindObjectsWithTag("Multiplier"))
        s.DestroyImmediate(*g);
    // A gate button the way the upgrade panel shows one, at first too dear to buy.
    platform::Button& gate =
        content::UiBuild::CaptionButton(s, "GateButton", canvas->transform(), {0.5f, 0}, {0, 400}, {280, 240},
                                        platform::Color::white(), "NEW GATE", 40);
    gate.SetInteractable(false);
    int bought = 0;
    gate.onClick.Add([&] { ++bought; });
    // Two equal gates on the tiles and a third of another value.
    auto Gate = [&](const char* label, platform::Vector3 at) -> platform::SceneObject& {
        platform::SceneObject& g = s.CreateObject("Gate");
        g.SetTag("Multiplier");
        g.transform().SetPosition(at);
        content::UiBuild::Text(
            s, "Value",
            content::UiBuild::WorldCanvas(s, "Label", &g.transform(), {0, 1, 0}, {2, 1}).transform(),
            {0.5f, 0.5f}, {0, 0}, {2, 1}, label, 1);
        return g;
    };
    Gate("x2", {-2.3f, 0, 6});
    platform::SceneObject& twin = Gate("+2", {2.3f, 0, 6});
    platform::SceneObject& other = Gate("+2", {0, 0, 10});
    engine.RunFrames(8 * 60);
    for (const Press& p : presses)
        EXPECT_NE(p.pressed, "GateButton") << "a button that cannot be bought is not pressed";

    // The builder drags one "+2" gate onto the other: pressed at one, released at the other.
    Vector2 a = ScreenOf(twin.transform().position()), b = ScreenOf(other.transform().position());
    auto near = [](Vector2 p, Vector2 q) { return (p - q).Magnitude() < 2.0f; };
    bool dragged = false;
    for (const Press& p : presses)
        dragged = dragged || near(p.at, a) || near(p.at, b);
    EXPECT_TRUE(dragged) << "no press on either gate of the equal pair";

    gate.SetInteractable(true);
    engine.RunFrames(4 * 60);
    EXPECT_GE(bought, 1);
    EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST_F(BotPlay, BuilderWithoutUpgradeControlsSaysSoOnceAndTaps) {
    Play("builder");
    engine.RunFrames(2);
    RemoveNamed(engine.activeScene(), {"UpgradeToggle", "GateButton", "SpawnRateButton", "IncomeButton"});
    engine.RunFrames(20 * 60);
    EXPECT_GT(presses.size(), 50u) << "it taps on";
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("bot builder: no upgrade controls"), std::string::npos) << notes[0];
}

TEST_F(BotPlay, GeneralWithoutTrenchControlsSaysSoOnceAndBuildsAndTaps) {
    Play("general");
    engine.RunFrames(2);
    RemoveNamed(engine.activeScene(), {"PickArea", "PassToggle", "UpButton", "UpgradeToggle", "GateButton",
                                       "SpawnRateButton", "IncomeButton"});
    engine.RunFrames(20 * 60);
    EXPECT_GT(presses.size(), 50u);
    int trench = 0, upgrade = 0;
    for (const std::string& n : notes) {
        trench += n.find("bot general: no trench controls") != std::string::npos;
        upgrade += n.find("bot general: no upgrade controls") != std::string::npos;
    }
    EXPECT_EQ(trench, 1);
    EXPECT_EQ(upgrade, 1);
}

// On a level with trenches the general picks a target by a press on it: every trench then steers towards
// the same one, the nearest trench (to hold) or the enemy's tower (to attack); nothing is said about
// missing controls.
TEST_F(BotPlay, GeneralPicksATargetForAllTrenches) {
    store.SetInt("lastPlayedLevel", 2);
    Play("general");
    engine.RunFrames(15 * 60);
    ASSERT_TRUE(ui() && ui()->levelStarted && !ui()->levelFinished);
    std::vector<TrenchesControl*> trenches = engine.activeScene().FindObjectsOfType<TrenchesControl>();
    ASSERT_GE(trenches.size(), 2u);
    TrenchesControl* nearest = trenches.front();
    for (TrenchesControl* t : trenches)
        if (t->transform().position().z < nearest->transform().position().z) nearest = t;
    platform::SceneObject* tower = nullptr;
    for (platform::SceneObject* t : engine.activeScene().FindObjectsWithTag("Tower"))
        if (!tower || t->transform().position().z > tower->transform().position().z) tower = t;
    platform::SceneObject* target = trenches.front()->targetArea.Get();
    ASSERT_TRUE(target) << "no target was picked";
    EXPECT_TRUE(target == &nearest->sceneObject() || target == tower) << target->name();
    for (TrenchesControl* t : trenches)
        EXPECT_EQ(t->targetArea.Get(), target) << t->sceneObject().name();
    for (const std::string& n : notes)
        EXPECT_EQ(n.find("no trench controls"), std::string::npos) << n;
}

} // namespace

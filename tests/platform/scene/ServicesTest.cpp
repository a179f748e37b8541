/*
 * Runs several engines in one process and checks that static lookups such as Random::Current()
 * reach the right one. They go to the newest living engine, except while another is stepped or
 * builds its scene, when that one answers. A component reads time through its own engine whichever
 * is installed. With no engine alive a lookup throws std::logic_error, so the tests that expect
 * this need every earlier engine destroyed first.
 */
#include "platform/core/Culture.h"
#include "platform/core/DebugLines.h"
#include "platform/core/Screen.h"
#include "platform/scene/StateHash.h"
#include "support/EngineFixture.h"
#include <stdexcept>

using namespace platform;

namespace {
// Draws from the run's generator and moves by its own engine's frame time.
struct Drifter : Behaviour {
    void Update() override {
        Random& r = Random::Current();
        // Braces evaluate their items left to right, so x is drawn before z in every run; a
        // varying order would change the hash.
        transform().Translate(Vector3{r.Range(-1.0f, 1.0f), 0, r.Range(0.0f, 1.0f)} * deltaTime());
    }
};

// Its scene is built with random positions, so the build too must draw from its own engine.
void LoadDrifters(Engine& e) {
    e.scenes().LoadSceneNow("drift", [](Scene& s) {
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = s.CreateObject("d" + std::to_string(i));
            o.transform().SetPosition(Random::Current().InsideUnitSphere() * 5.0f);
            o.AddComponent<Drifter>();
        }
    });
}

struct Idle : Behaviour {};

uint64_t RunAlone(uint64_t seed, int frames) {
    Engine e(Engine::Options{seed, false});
    LoadDrifters(e);
    e.RunFrames(frames);
    return StateHash(e);
}
} // namespace

TEST(Services, TwoEnginesWithTheSameSeedSteppedSideBySideEndEqual) {
    Engine a(Engine::Options{5, false});
    Engine b(Engine::Options{5, false});
    LoadDrifters(a); // b is the newer engine: a's build must still use a's generator
    LoadDrifters(b);
    for (int i = 0; i < 120; ++i) {
        a.Frame();
        b.Frame();
    }
    EXPECT_EQ(StateHash(a), StateHash(b));
    // Interference that hit a and b alike would still leave them equal, so a run stepped without
    // interleaving gives the baseline.
    EXPECT_EQ(StateHash(a), RunAlone(5, 120));
}

TEST(Services, AComponentReadsItsOwnEnginesTime) {
    Engine a(Engine::Options{1, false});
    Idle& probe = a.scenes().LoadSceneNow("a", nullptr).CreateObject("p").AddComponent<Idle>();
    a.RunFrames(10);
    Engine b(Engine::Options{1, false});
    b.RunFrames(3);
    // b is installed now; the component still reads a's clock.
    EXPECT_EQ(&Clock::Current(), &b.clock());
    // a ran 10 frames and b 3, so a count of 3 here would mean the component read the installed
    // clock.
    EXPECT_EQ(probe.time().frameCount(), 10);
    EXPECT_EQ(&probe.time(), &a.clock());
}

TEST(Services, EnginesMayEndInAnyOrder) {
    auto a = std::make_unique<Engine>(Engine::Options{1, false});
    Engine b(Engine::Options{2, false});
    a.reset(); // the older engine goes first: the newer one stays installed
    EXPECT_EQ(&Random::Current(), &b.random());
    EXPECT_EQ(Engine::Current(), &b);
    {
        // c takes over while it lives; its end must hand the lookups back to b.
        Engine c(Engine::Options{3, false});
        EXPECT_EQ(&Random::Current(), &c.random());
    }
    EXPECT_EQ(&Random::Current(), &b.random());
}

TEST(Services, TheScreenSizeGoesWithItsEngine) {
    {
        Engine gone(Engine::Options{1, false});
        gone.inputQueue().Push({InputEvent::Type::Resize, 0, KeyCode::None, 800, 600});
        gone.Frame();
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Screen::height(), 600);
    }
    EXPECT_THROW(Screen::width(), std::logic_error);
    Engine fresh(Engine::Options{1, false});
    // A new engine starts at 540 by 960; the 800 by 600 of the ended one must not carry over.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST(Services, LookupsOutsideAnyEngineFailLoudly) {
    // Captureless lambdas fit the plain function pointer. The accessor is the text the exception
    // must contain, which can differ from the call made: FormatFixed has to name
    // Culture::Current().
    struct Case {
        const char* accessor;
        void (*use)();
    } cases[] = {
        {"Random::Current()", [] { (void)Random::Current().Range(0.0f, 1.0f); }},
        {"Clock::Current()", [] { (void)Clock::Current().deltaTime(); }},
        {"Log::Current()", [] { Log::Info("nobody hears this"); }},
        {"Input::Current()", [] { (void)Input::Current().mousePosition(); }},
        {"SceneManager::Current()", [] { (void)SceneManager::Current().hasActiveScene(); }},
        {"Screen::height()", [] { (void)Screen::height(); }},
        {"Culture::Current()", [] { (void)FormatFixed(1.5, 1); }},
        {"DebugLines::Current()",
         [] {
             DebugLines::Current().Add({}, {1, 0, 0});
         }},
    };
    ASSERT_EQ(Engine::Current(), nullptr);
    for (const Case& c : cases) {
        try {
            c.use();
            // Reached only when the call returned; the failure isn't fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.accessor << " gave a value outside any engine";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.accessor), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("no engine"), std::string::npos) << e.what();
        }
    }
}

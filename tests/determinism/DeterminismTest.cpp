// Whole runs must come out the same frame for frame: twice with one seed and input, and when a recorded
// journal is replayed. Each scenario also shows that a change in its components' own state reaches the
// hash, so a desync there cannot pass unseen.
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StateHash.h"
#include "platform/scene/StateHasher.h"
#include "support/TempFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;

namespace {
constexpr int kSideA = 9, kSideB = 10;

// Marches toward the other side, hits the nearest enemy in range and dies at zero health.
struct Soldier : Behaviour {
    float health = 10, speed = 1;
    int side = kSideA;
    Ref<Soldier> target;
    void Start() override { speed = Random::Current().Range(0.5f, 2.0f); }
    void Update() override {
        float dir = side == kSideA ? 1.0f : -1.0f;
        transform().Translate(Vector3{0, 0, dir * speed * Clock::Current().deltaTime()});
        target.Reset();
        LayerMask enemies = LayerMask::Of(side == kSideA ? kSideB : kSideA);
        for (const Ref<Collider>& c : Physics::Of(*this).OverlapSphere(transform().position(), 1.5f, enemies))
            if (auto* s = c->GetComponent<Soldier>()) {
                target = s;
                break;
            }
        if (target) target->health -= Random::Current().Range(0.0f, 3.0f) * Clock::Current().deltaTime();
        if (health <= 0) scene().Destroy(sceneObject());
    }
    void AddToStateHash(StateHasher& h) const override {
        h.Add(health);
        h.Add(target);
    }
};

// A trench in the middle of the lane: counts who comes and goes.
struct Trench : Behaviour, TriggerListener {
    int entered = 0, left = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerExit(Collider&) override { ++left; }
    void AddToStateHash(StateHasher& h) const override {
        h.Add(entered);
        h.Add(left);
    }
};

void BuildBattle(Scene& s) {
    Random& r = Random::Current();
    SceneObject& trench = s.CreateObject("trench");
    auto& zone = trench.AddComponent<BoxCollider>();
    zone.SetSize({12, 2, 3});
    zone.SetIsTrigger(true);
    trench.AddComponent<Trench>();
    SceneObject& ground = s.CreateObject("ground");
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>().SetSize({12, 1, 40});
    for (int i = 0; i < 12; ++i) {
        int side = i % 2 ? kSideB : kSideA;
        SceneObject& o = s.CreateObject("soldier" + std::to_string(i));
        o.SetLayer(side);
        o.transform().SetPosition({r.Range(-5.0f, 5.0f), 0, side == kSideA ? -2.5f : 2.5f});
        o.AddComponent<SphereCollider>().SetRadius(0.4f);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        o.AddComponent<Soldier>().side = side;
    }
    // Crates that fall, bounce and roll: the simulation itself, step by step.
    for (int i = 0; i < 4; ++i) {
        SceneObject& crate = s.CreateObject("crate" + std::to_string(i));
        crate.transform().SetPosition(
            {r.Range(-4.0f, 4.0f), 3.0f + static_cast<float>(i), r.Range(-3.0f, 3.0f)});
        crate.transform().SetRotation(r.Rotation());
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
    }
}

bool BattleHappened(Scene& s) {
    bool hurt = false;
    for (SceneObject* o : s.roots())
        if (auto* soldier = o->GetComponent<Soldier>()) hurt = hurt || soldier->health < 10;
    Trench* t = s.roots().front()->GetComponent<Trench>();
    return hurt && t->entered > 0 && t->left > 0;
}

void DesyncBattle(Scene& s) {
    for (SceneObject* o : s.roots())
        if (auto* soldier = o->GetComponent<Soldier>()) {
            soldier->health -= 0.001f;
            return;
        }
}

// A spawned thing that lives for a while.
struct Timer : Behaviour {
    float left = 1;
    void Update() override {
        left -= Clock::Current().deltaTime();
        if (left <= 0) scene().Destroy(sceneObject());
    }
    void AddToStateHash(StateHasher& h) const override { h.Add(left); }
};

// Spawns a timed object where the pointer goes down, placed by the pointer's share of the screen.
struct Spawner : Behaviour {
    int spawned = 0;
    void Update() override {
        Input& in = Input::Current();
        if (!in.GetMouseButtonDown(0)) return;
        Vector3 p = in.mousePosition();
        float x = p.x / static_cast<float>(Screen::width()) * 10.0f;
        float z = p.y / static_cast<float>(Screen::height()) * 20.0f;
        SceneObject& o = scene().CreateObject("spawn" + std::to_string(spawned++));
        o.transform().SetPosition(Vector3{x, 0, z} + Random::Current().InsideUnitSphere());
        o.AddComponent<Timer>().left = Random::Current().Range(0.2f, 1.5f);
    }
    void AddToStateHash(StateHasher& h) const override { h.Add(spawned); }
};

void BuildSpawner(Scene& s) {
    s.CreateObject("spawner").AddComponent<Spawner>();
}

bool SpawnsCameAndWent(Scene& s) {
    int timers = 0;
    for (SceneObject* o : s.roots())
        timers += o->GetComponent<Timer>() ? 1 : 0;
    int spawned = s.roots().front()->GetComponent<Spawner>()->spawned;
    return spawned >= 3 && timers < spawned;
}

void DesyncSpawner(Scene& s) {
    for (SceneObject* o : s.roots())
        if (auto* t = o->GetComponent<Timer>()) {
            t->left += 0.001f;
            return;
        }
}

// Routines that wait random times, frames and conditions, and invoke a named operation.
struct Ticker : Behaviour {
    int ticks = 0, invoked = 0;
    double lastTick = 0;
    void Awake() override {
        ExposeOperation("Bump", [this] { ++invoked; });
    }
    void Start() override {
        StartRoutine(Loop());
        InvokeRepeating("Bump", Random::Current().Range(0.0f, 0.5f), 0.3f);
    }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds{Random::Current().Range(0.05f, 0.6f)};
            ++ticks;
            lastTick = Clock::Current().timeAsDouble();
            if (ticks % 3 == 0) co_await WaitForNextFrame{};
            int until = invoked + 1;
            if (ticks % 4 == 0) co_await WaitUntil{[this, until] { return invoked >= until; }};
        }
    }
    void AddToStateHash(StateHasher& h) const override {
        h.Add(ticks);
        h.Add(invoked);
        h.Add(lastTick);
    }
};

void BuildTickers(Scene& s) {
    for (int i = 0; i < 8; ++i)
        s.CreateObject("ticker" + std::to_string(i)).AddComponent<Ticker>();
}

bool TickersTicked(Scene& s) {
    for (SceneObject* o : s.roots())
        if (o->GetComponent<Ticker>()->ticks < 2 || o->GetComponent<Ticker>()->invoked < 2) return false;
    return true;
}

void DesyncTickers(Scene& s) {
    s.roots().back()->GetComponent<Ticker>()->ticks += 1;
}

struct Scenario {
    const char* name;
    void (*build)(Scene&);
    const char* script; // input played into the run
    // Changes only state the scenario's components add to the hash (no pose, no random draw).
    void (*desync)(Scene&);
    // At the end of a run: the scenario did what it is here for.
    bool (*happened)(Scene&);
};

const Scenario kScenarios[] = {
    {"physics with triggers and queries", BuildBattle, "", DesyncBattle, BattleHappened},
    {"pointer-driven spawns", BuildSpawner,
     "10 tap 50% 50%\n25 tap 100 700\n26 tap 400 100\n60 down 10% 90%\n61 up 10% 90%\n90 tap 270 480\n",
     DesyncSpawner, SpawnsCameAndWent},
    {"routines with waits", BuildTickers, "", DesyncTickers, TickersTicked},
};
constexpr int kFrames = 150;

// Frames of uneven real length, with device taps and resizes like a window's.
class UnevenBackend : public Backend {
public:
    void PollEvents(InputQueue& q) override {
        using T = InputEvent::Type;
        if (frame_ == 0) q.Push({T::Resize, 0, KeyCode::None, 600, 900});
        if (frame_ == 70) q.Push({T::Resize, 0, KeyCode::None, 1080, 1920});
        if (frame_ % 17 == 5) q.Push({T::PointerDown, 0, KeyCode::None, 37.0f * frame_, 11.0f * frame_});
        if (frame_ % 17 == 7) q.Push({T::PointerUp, 0, KeyCode::None, 37.0f * frame_, 11.0f * frame_});
        if (frame_ == 40) q.Push({T::FocusLost});
        if (frame_ == 45) q.Push({T::FocusGained});
    }
    double FrameSeconds() override {
        ++frame_;
        if (frame_ % 50 == 0) return 0.5; // a stall beyond the clock's cap
        if (frame_ % 23 == 0) return 0.09;
        return (1.0 + 0.37 * static_cast<double>(frame_ % 7)) / 90.0;
    }

private:
    int frame_ = 0;
};

struct RunOptions {
    uint64_t seed = 7;
    int desyncAt = -1;   // frame after which the scenario's desync is applied
    bool uneven = false; // the uneven backend instead of frames of 1/60 s
    std::string record;  // journal to write
    std::string replay;  // journal to replay instead of the scenario's script

    RunOptions& Seed(uint64_t s) { return seed = s, *this; }
    RunOptions& DesyncAt(int f) { return desyncAt = f, *this; }
    RunOptions& Uneven() { return uneven = true, *this; }
    RunOptions& Record(std::string path) { return record = std::move(path), *this; }
    RunOptions& Replay(std::string path) { return replay = std::move(path), *this; }
};

// The state hash after every frame.
std::vector<uint64_t> Hashes(const Scenario& sc, const RunOptions& o) {
    Engine e(Engine::Options{o.seed, false});
    e.SetBuildIdentity("determinism test");
    std::string err;
    auto script =
        o.replay.empty() ? InputScript::Parse(sc.script, sc.name, &err) : InputScript::Load(o.replay, &err);
    EXPECT_TRUE(script) << err;
    if (!script) return {};
    EXPECT_TRUE(e.SetScript(std::move(*script), &err)) << err;
    if (!o.record.empty()) {
        EXPECT_TRUE(e.Record(o.record, &err)) << err;
    }
    if (o.uneven) e.SetBackend(std::make_unique<UnevenBackend>());
    e.scenes().LoadSceneNow(sc.name, sc.build);
    std::vector<uint64_t> hashes;
    for (int f = 0; f < kFrames; ++f) {
        e.Frame();
        if (f == o.desyncAt) sc.desync(e.activeScene());
        hashes.push_back(StateHash(e));
    }
    EXPECT_TRUE(sc.happened(e.activeScene())) << sc.name << ": the scenario did not happen";
    return hashes;
}

// The first frame whose hash differs, or -1.
int FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}
} // namespace

TEST(Determinism, SameSeedAndInputGiveTheSameHashEveryFrame) {
    for (const Scenario& sc : kScenarios) {
        auto a = Hashes(sc, RunOptions());
        ASSERT_EQ(a.size(), static_cast<size_t>(kFrames)) << sc.name;
        EXPECT_EQ(FirstDifference(a, Hashes(sc, RunOptions())), -1) << sc.name;
        EXPECT_NE(a.back(), Hashes(sc, RunOptions().Seed(8)).back()) << sc.name << ": the seed must matter";
    }
}

TEST(Determinism, AChangeInAComponentsOwnStateChangesTheHash) {
    for (const Scenario& sc : kScenarios) {
        auto clean = Hashes(sc, RunOptions());
        auto desynced = Hashes(sc, RunOptions().DesyncAt(100));
        EXPECT_EQ(FirstDifference(clean, desynced), 100) << sc.name;
    }
}

TEST(Determinism, ARecordedRunReplaysFrameForFrame) {
    for (const Scenario& sc : kScenarios) {
        TempFolder folder;
        std::string journal = (folder.path / "journal.txt").string();
        auto recorded = Hashes(sc, RunOptions().Uneven().Record(journal));
        auto replayed = Hashes(sc, RunOptions().Seed(99).Replay(journal));
        EXPECT_EQ(FirstDifference(recorded, replayed), -1) << sc.name;
        EXPECT_NE(recorded.back(), Hashes(sc, RunOptions()).back())
            << sc.name << ": the recorded frame times and input must matter";

        // One frame's time changed in the journal: the replay parts from the run at that frame.
        std::ifstream in(journal);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        auto at = s.find("\n60 delta ");
        ASSERT_NE(at, std::string::npos);
        auto end = s.find('\n', at + 1);
        s.replace(at, end - at, "\n60 delta 0.025");
        std::ofstream(journal, std::ios::trunc) << s;
        EXPECT_EQ(FirstDifference(recorded, Hashes(sc, RunOptions().Replay(journal))), 60) << sc.name;
    }
}

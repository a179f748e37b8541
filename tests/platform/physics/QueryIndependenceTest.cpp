// A query only reads: a busy scene (dynamic bodies falling, colliding and going to sleep, kinematic bodies
// sweeping through them and through triggers, layer changes under an ignored layer pair, bodies made and
// destroyed mid-run) must step to the same bits whether or not queries are made in between, wherever in
// the frame they come.
#include "PhysicsTestSupport.h"
#include "platform/scene/StateHash.h"
#include <cmath>
#include <cstring>

using namespace platform;

namespace {

// Where the extra queries are made.
enum Where : unsigned {
    kNowhere = 0,
    kBetweenFrames = 1u << 0,     // an observer at the end of each frame, as a bot looks
    kFixedUpdate = 1u << 1,       // before each step
    kUpdateBeforeMoves = 1u << 2, // in Update, before the kinematic bodies move this frame
    kAfterEachMove = 1u << 3,     // right after each kinematic body moved, before the next step
    kAfterLayerChange = 1u << 4,
    kAfterCreateDestroy = 1u << 5, // after a body was made and another destroyed, in the same frame
    kAfterTeleport = 1u << 6,      // after a sleeping body was moved by hand
    kLateUpdate = 1u << 7,
    kEverywhere = ~0u,
};

constexpr int kFrames = 360; // 300 steps of 0.02 s

void Look(Scene& scene) {
    Physics physics = Physics::Of(scene);
    int seen = 0;
    for (float x = -6; x <= 6; x += 3) {
        seen += static_cast<int>(physics.OverlapSphere({x, 0.5f, 0}, 1.5f).size());
        seen += static_cast<int>(
            physics.OverlapBox({x, 1, 2}, {1, 1, 1}, Quaternion::Euler(0, 30, 0), LayerMask::Of(9)).size());
        RaycastHit hit;
        seen += physics.Raycast(Ray{{x, 10, -1}, {0, -1, 0}}, hit) ? 1 : 0;
    }
    std::array<Ref<Collider>, 4> few;
    seen += physics.OverlapSphereNonAlloc({0, 1, 0}, 8, few, LayerMask::Of(10));
    EXPECT_GT(seen, 0); // the queries do see the scene
}

// Runs the scene's events and makes the extra queries where asked.
struct Director : Behaviour {
    unsigned where = kNowhere;
    int frame = 0;
    std::vector<Transform*> movers;
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> quiet; // resting out of the movers' way, so they fall asleep
    Rigidbody* made = nullptr;

    bool At(Where w) const { return (where & w) != 0; }
    void FixedUpdate() override {
        if (At(kFixedUpdate)) Look(scene());
    }
    void Update() override {
        ++frame;
        if (At(kUpdateBeforeMoves)) Look(scene());
        for (size_t i = 0; i < movers.size(); ++i) {
            float t = static_cast<float>(frame) / 60.0f;
            float phase = static_cast<float>(i) * 1.7f;
            movers[i]->SetPositionAndRotation({7 * std::sin(t * 0.9f + phase), 0.9f, -4.5f + 3 * i},
                                              Quaternion::Euler(0, 40 * t + phase * 30, 0));
            if (At(kAfterEachMove)) Look(scene());
        }
        if (frame % 45 == 0) bodies[frame / 45 % bodies.size()]->AddForce({0, 4, 1.5f}, ForceMode::Impulse);
        if (frame == 90) {
            for (size_t i = 0; i < bodies.size(); i += 3)
                bodies[i]->sceneObject().SetLayer(11);
            if (At(kAfterLayerChange)) Look(scene());
        }
        if (frame == 150) {
            SceneObject& o = scene().CreateObject("late");
            o.SetLayer(10);
            o.transform().SetPosition({0.3f, 4, 0.2f});
            o.AddComponent<SphereCollider>().SetRadius(0.6f);
            made = &o.AddComponent<Rigidbody>();
            scene().Destroy(bodies[4]->sceneObject());
            if (At(kAfterCreateDestroy)) Look(scene());
        }
        if (frame == 151) {
            bodies.erase(bodies.begin() + 4);
            bodies.push_back(made);
        }
        if (frame == 300) {
            // By now the quiet ones sleep; move one of them.
            for (Rigidbody* rb : quiet)
                if (rb->IsSleeping()) {
                    rb->transform().SetPosition(rb->transform().position() + Vector3{0, 1.5f, 0});
                    break;
                }
            if (At(kAfterTeleport)) Look(scene());
        }
    }
    void LateUpdate() override {
        if (At(kLateUpdate)) Look(scene());
    }
};

void Mix(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
}

void Mix(uint64_t& h, Vector3 v) {
    Mix(h, &v.x, sizeof v.x);
    Mix(h, &v.y, sizeof v.y);
    Mix(h, &v.z, sizeof v.z);
}

struct Trace {
    std::vector<uint64_t> frames; // the bodies' poses, velocities and sleep after each frame
    std::vector<std::string> calls;
    int sleepers = 0; // bodies asleep at frame 300
};

Trace RunBusyScene(unsigned where) {
    PrefsStore prefs = PrefsStore::InMemory();
    Engine engine(Engine::Options{1, false, &prefs});
    Scene& scene = engine.scenes().LoadSceneNow("busy", nullptr);
    CallRecorder calls;
    Director& director = scene.CreateObject("director").AddComponent<Director>();
    director.where = where;
    Physics::Of(scene).IgnoreLayerCollision(9, 11);

    SceneObject& ground = scene.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({30, 1, 30});
    for (int i = 0; i < 3; ++i) {
        SceneObject& zone = scene.CreateObject("zone" + std::to_string(i));
        zone.transform().SetPosition({-5.0f + 5 * i, 1, -3.0f + 3 * i});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
        zone.AddComponent<PhysicsProbe>(calls, zone.name());
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject& m = scene.CreateObject("mover" + std::to_string(i));
        m.SetLayer(10);
        auto& capsule = m.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(1.8f);
        m.AddComponent<Rigidbody>().SetIsKinematic(true);
        m.AddComponent<PhysicsProbe>(calls, m.name());
        director.movers.push_back(&m.transform());
    }
    for (int i = 0; i < 24; ++i) {
        SceneObject& o = scene.CreateObject("body" + std::to_string(i));
        o.SetLayer(9 + i % 2);
        o.transform().SetPositionAndRotation(
            {-4.0f + static_cast<float>(i % 6) * 1.6f, 0.6f + static_cast<float>(i / 6) * 1.3f,
             -2.0f + static_cast<float>(i % 4) * 1.2f},
            Quaternion::Euler(static_cast<float>(i) * 11, static_cast<float>(i) * 23, 0));
        if (i % 3 == 0)
            o.AddComponent<SphereCollider>().SetRadius(0.45f);
        else
            o.AddComponent<BoxCollider>().SetSize({0.8f, 0.6f, 0.9f});
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(1 + static_cast<float>(i % 4));
        if (i % 5 == 0) o.AddComponent<PhysicsProbe>(calls, o.name());
        director.bodies.push_back(&rb);
    }

    for (int i = 0; i < 4; ++i) {
        SceneObject& o = scene.CreateObject("quiet" + std::to_string(i));
        o.SetLayer(9 + i % 2);
        o.transform().SetPosition({11.0f + 1.5f * static_cast<float>(i), 0.5f, 10});
        o.AddComponent<BoxCollider>();
        director.quiet.push_back(&o.AddComponent<Rigidbody>());
    }

    Trace trace;
    engine.AddFrameObserver([&](Engine&) {
        uint64_t h = 1469598103934665603ull;
        std::vector<Rigidbody*> all = director.bodies;
        all.insert(all.end(), director.quiet.begin(), director.quiet.end());
        for (Rigidbody* rb : all) {
            if (!rb->IsAlive()) continue;
            const Transform& t = rb->transform();
            Quaternion q = t.rotation();
            Mix(h, t.position());
            Mix(h, Vector3{q.x, q.y, q.z});
            Mix(h, &q.w, sizeof q.w);
            Mix(h, rb->velocity());
            Mix(h, rb->angularVelocity());
            bool asleep = rb->IsSleeping();
            Mix(h, &asleep, 1);
        }
        uint64_t whole = StateHash(engine);
        Mix(h, &whole, sizeof whole);
        trace.frames.push_back(h);
        if (director.frame == 299)
            for (Rigidbody* rb : all)
                trace.sleepers += rb->IsSleeping() ? 1 : 0;
    });
    if (where & kBetweenFrames) engine.AddFrameObserver([&](Engine&) { Look(engine.activeScene()); });
    engine.RunFrames(kFrames);
    trace.calls = calls.calls();
    engine.scenes().Unload();
    return trace;
}

int FirstDifference(const Trace& a, const Trace& b) {
    for (size_t i = 0; i < a.frames.size() && i < b.frames.size(); ++i)
        if (a.frames[i] != b.frames[i]) return static_cast<int>(i);
    return a.frames.size() == b.frames.size() ? -1
                                              : static_cast<int>(std::min(a.frames.size(), b.frames.size()));
}

} // namespace

TEST(PhysicsQueryIndependence, QueriesAnywhereLeaveTheStepsAsTheyWere) {
    Trace plain = RunBusyScene(kNowhere);
    ASSERT_EQ(plain.frames.size(), static_cast<size_t>(kFrames));
    // The scene is as busy as meant: triggers crossed, collisions heard, a pile that went to sleep.
    EXPECT_GT(plain.calls.size(), 20u);
    EXPECT_GT(plain.sleepers, 0);
    EXPECT_EQ(FirstDifference(plain, RunBusyScene(kNowhere)), -1)
        << "the scene is not reproducible by itself";

    struct Case {
        const char* name;
        unsigned where;
    } cases[] = {
        {"between frames", kBetweenFrames},
        {"in fixed update", kFixedUpdate},
        {"in update before the moves", kUpdateBeforeMoves},
        {"after each kinematic move", kAfterEachMove},
        {"after a layer change", kAfterLayerChange},
        {"after a body was made and one destroyed", kAfterCreateDestroy},
        {"after a sleeping body was moved", kAfterTeleport},
        {"in late update", kLateUpdate},
        {"everywhere", kEverywhere},
    };
    for (const Case& c : cases) {
        Trace looked = RunBusyScene(c.where);
        EXPECT_EQ(FirstDifference(plain, looked), -1)
            << "queries " << c.name << " changed the steps (the value is the first frame that differs)";
        EXPECT_TRUE(looked.calls == plain.calls) << "queries " << c.name << " changed the callbacks";
    }
}

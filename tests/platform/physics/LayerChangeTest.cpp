#include "PhysicsTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/physics/Physics.h"

using namespace platform;

// A soldier-like object: a kinematic capsule, made on the default layer and given its side's layer after.
TEST_F(PhysicsTest, ALayerChangeReachesQueriesAtOnce) {
    struct Case {
        const char* what;
        bool withBody;
        bool stepFirst;
        bool paused;
    } cases[] = {
        {"static, just made", false, false, false},
        {"kinematic, just made", true, false, false},
        {"kinematic, stepped before", true, true, false},
        {"static, stepped, then paused", false, true, true},
        {"kinematic, stepped, then paused", true, true, true},
    };
    for (const Case& c : cases) {
        engine.scenes().LoadSceneNow("test", nullptr);
        SceneObject& o = Object("soldier", {0, 0, 0});
        if (c.withBody) o.AddComponent<Rigidbody>().SetIsKinematic(true);
        o.AddComponent<CapsuleCollider>();
        if (c.stepFirst) Frames(2);
        if (c.paused) {
            engine.clock().SetTimeScale(0);
            Frames(2);
        }
        o.SetLayer(9);
        EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(9)).size(), 1u) << c.what;
        EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(0)).empty()) << c.what;
        if (c.paused) Frames(3); // still found while nothing steps
        EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1, LayerMask::Of(9)).size(), 1u) << c.what;
        engine.clock().SetTimeScale(1);
    }
}

// With layer pairs ignored, a layer change decides at the next step whether a pair that already overlaps
// triggers: leaving an ignored layer enters, moving onto one exits.
TEST_F(PhysicsTest, ALayerChangeRefiltersIgnoredPairs) {
    physics().IgnoreLayerCollision(9, 10);
    auto& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, true, 9);
    Kinematic(gate);
    Probe(gate);
    auto& soldier = Box("soldier", {0, 0, 0}, {1, 1, 1}, false, 10);
    Frames(2);
    EXPECT_TRUE(calls.calls().empty());

    soldier.sceneObject().SetLayer(0);
    Frames(2);
    soldier.sceneObject().SetLayer(10);
    Frames(2);
    EXPECT_EQ(calls.calls(),
              (std::vector<std::string>{"gate trigger-enter soldier", "gate trigger-exit soldier"}));
}

namespace {
// Each frame until it has done so once, makes a soldier from its template, moves it and gives it its side's
// layer, then looks for it at once, from inside the frame.
class Spawner : public Behaviour {
public:
    explicit Spawner(Template t) : soldier_(std::move(t)) {}
    void Update() override {
        if (done) return;
        done = true;
        SceneObject& s = soldier_.Instantiate(scene());
        s.transform().SetPosition({5, 0, 0});
        s.SetLayer(10);
        Physics physics = Physics::Of(*this);
        atNewPlace = static_cast<int>(physics.OverlapBox({5, 0, 0}, {1, 1, 1}, {}, LayerMask::Of(10)).size());
        atOldPlace = static_cast<int>(physics.OverlapBox({0, 0, 0}, {1, 1, 1}).size());
        onOldLayer = static_cast<int>(physics.OverlapBox({5, 0, 0}, {1, 1, 1}, {}, LayerMask::Of(0)).size());
    }
    bool done = false;
    int atNewPlace = -1, atOldPlace = -1, onOldLayer = -1;

private:
    Template soldier_;
};
} // namespace

TEST_F(PhysicsTest, ASoldierMadeMovedAndLayeredInAFrameIsFoundInThatFrame) {
    auto recipe = [](bool withBody) {
        return Template("soldier", [withBody](SceneObject& root) {
            if (withBody) root.AddComponent<Rigidbody>().SetIsKinematic(true);
            root.AddComponent<CapsuleCollider>();
        });
    };
    for (bool withBody : {false, true})
        for (bool paused : {false, true}) {
            std::string what = std::string(withBody ? "kinematic" : "static") + (paused ? ", paused" : "");
            engine.scenes().LoadSceneNow("test", nullptr);
            Box("ground", {0, -2, 0}, {20, 1, 20}); // the scene has physics before the soldier comes
            Frames(2);
            engine.clock().SetTimeScale(paused ? 0.0f : 1.0f);
            auto& spawner = scene().CreateObject("spawner").AddComponent<Spawner>(recipe(withBody));
            Frames(2);
            ASSERT_TRUE(spawner.done) << what;
            EXPECT_EQ(spawner.atNewPlace, 1) << what;
            EXPECT_EQ(spawner.atOldPlace, 0) << what;
            EXPECT_EQ(spawner.onOldLayer, 0) << what;
        }
    engine.clock().SetTimeScale(1);
}

#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class StartProbe : public Behaviour {
public:
    StartProbe(CallRecorder& r, std::string id) : rec(r), id_(std::move(id)) {}
    void Start() override { rec.Add(id_ + ".Start@" + std::to_string(Engine::Current()->frame())); }

private:
    CallRecorder& rec;
    std::string id_;
};

using SceneUpkeep = EngineTest;

// Components that cannot start yet (inactive object, disabled) start once, on the first frame on which they
// can, however often they were switched on and off while waiting.
TEST_F(SceneUpkeep, StartOnceTheFrameAfterTheyCan) {
    CallRecorder rec;
    SceneObject& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<StartProbe>(rec, "hidden");
    SceneObject& parent = scene().CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = scene().CreateObject("child", &parent.transform());
    child.AddComponent<StartProbe>(rec, "child");
    auto& disabled = scene().CreateObject("disabled").AddComponent<StartProbe>(rec, "disabled");
    disabled.SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(rec.calls().empty());
    hidden.SetActive(true);
    hidden.SetActive(false);
    hidden.SetActive(true);
    disabled.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"hidden.Start@3", "disabled.Start@3"}));
    parent.SetActive(true);
    Frames(2);
    parent.SetActive(false);
    parent.SetActive(true);
    Frames(2);
    EXPECT_EQ(rec.With("child"), (std::vector<std::string>{"child.Start@4"}));
}

// Moving a parent again before anything read the children's poses still leaves every pose right.
TEST_F(SceneUpkeep, ChildPosesFollowEveryMoveOfTheirParent) {
    SceneObject& root = scene().CreateObject("root");
    SceneObject& child = scene().CreateObject("child", &root.transform());
    SceneObject& leaf = scene().CreateObject("leaf", &child.transform());
    leaf.transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(leaf.transform().position(), Vector3(0, 1, 0));
    uint64_t seen = leaf.transform().version();
    root.transform().SetPosition({1, 0, 0});
    root.transform().SetPosition({2, 0, 0});
    EXPECT_NE(leaf.transform().version(), seen);
    EXPECT_EQ(leaf.transform().position(), Vector3(2, 1, 0));
    // The child was read in between: the leaf's pose was not, and still follows.
    root.transform().SetPosition({3, 0, 0});
    EXPECT_EQ(child.transform().position(), Vector3(3, 0, 0));
    seen = leaf.transform().version();
    root.transform().SetPosition({4, 0, 0});
    EXPECT_NE(leaf.transform().version(), seen);
    EXPECT_EQ(leaf.transform().position(), Vector3(4, 1, 0));
}
// Objects destroyed frame after frame (effects that end) are gone from every look-up at once, whenever
// the scene gets round to dropping them from its lists; the living keep their order.
TEST_F(SceneUpkeep, DestroyedObjectsLeaveEveryLookUpAtOnce) {
    CallRecorder rec;
    std::vector<Ref<SceneObject>> living;
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = scene().CreateObject("keep" + std::to_string(i));
        o.AddComponent<StartProbe>(rec, "keep");
        living.emplace_back(o);
    }
    for (int frame = 0; frame < 200; ++frame) {
        SceneObject& fx = scene().CreateObject("fx");
        fx.AddComponent<StartProbe>(rec, "fx");
        Ref<SceneObject> ref(fx);
        scene().Destroy(fx);
        Frames(1);
        ASSERT_FALSE(ref) << "frame " << frame;
        ASSERT_EQ(scene().objectCount(), 5u);
        ASSERT_EQ(scene().FindObjectsOfType<StartProbe>().size(), 5u);
        ASSERT_EQ(scene().Find("fx"), nullptr);
    }
    std::vector<StartProbe*> probes = scene().FindObjectsOfType<StartProbe>();
    for (size_t i = 0; i < living.size(); ++i)
        EXPECT_EQ(&probes[i]->sceneObject(), living[i].Get());
    // A component destroyed on its own leaves its object's list at the end of the frame.
    scene().Destroy(*living[0]->GetComponent<StartProbe>());
    Frames(1);
    EXPECT_TRUE(living[0]->components().empty());
}
// A look-up by name finds the first made of the active objects that bear the name now, through renames.
TEST_F(SceneUpkeep, FindByNameTakesTheFirstMadeActiveBearerOfTheName) {
    SceneObject& a = scene().CreateObject("unit");
    SceneObject& b = scene().CreateObject("unit");
    SceneObject& c = scene().CreateObject("other");
    EXPECT_EQ(scene().Find("unit"), &a);
    a.SetActive(false);
    EXPECT_EQ(scene().Find("unit"), &b);
    c.SetName("unit"); // made after b: b still comes first
    EXPECT_EQ(scene().Find("unit"), &b);
    EXPECT_EQ(scene().Find("other"), nullptr);
    b.SetName("renamed");
    EXPECT_EQ(scene().Find("unit"), &c);
    EXPECT_EQ(scene().Find("renamed"), &b);
    a.SetActive(true);
    EXPECT_EQ(scene().Find("unit"), &a);
    b.SetName("unit"); // back between a and c
    a.SetName("other");
    EXPECT_EQ(scene().Find("unit"), &b);
    EXPECT_EQ(scene().Find("other"), &a);
    scene().Destroy(b);
    Frames(1);
    EXPECT_EQ(scene().Find("unit"), &c);
    EXPECT_EQ(scene().Find("renamed"), nullptr);
}
} // namespace

/*
 * Checks setting single position and scale components on a transform, and removing a node's
 * children down to a given count. MakeParent builds a parent whose children count their awakenings
 * and are remembered by reference, so a test can tell a detached child from a destroyed one.
 * Removal has two steps that the tests look at apart: children leave the parent during the call,
 * and are destroyed either then or when the frame ends.
 */
#include "shared/helpers/NodeExtensions.h"
#include "support/EngineFixture.h"
#include <string>
#include <vector>

using Keldo::Helpers::NodeExtensions;
using namespace platform;

namespace {

struct AwakeCounter : Component {
    explicit AwakeCounter(int& counter) : awakes(&counter) {}
    int* awakes;
    void Awake() override { ++*awakes; }
};

class NodeExtensionsTest : public EngineTest {
protected:
    // The children's counters point at awakes, a member that goes before the base class's engine
    // does, so the scene is unloaded while it still exists.
    ~NodeExtensionsTest() override { engine.scenes().Unload(); }
    // A root "parent" with children c0..c{n-1}.
    Transform& MakeParent(int n, bool active = true) {
        SceneObject& parent = scene().CreateObject("parent");
        // Set before the children are made, so that under an inactive parent they get no chance to
        // wake.
        parent.SetActive(active);
        for (int i = 0; i < n; ++i) {
            SceneObject& child = scene().CreateObject("c" + std::to_string(i), &parent.transform());
            child.AddComponent<AwakeCounter>(awakes);
            children.emplace_back(child);
        }
        return parent.transform();
    }
    static std::vector<std::string> ChildNames(const Transform& t) {
        std::vector<std::string> out;
        for (Transform* c : t.children())
            out.push_back(c->sceneObject().name());
        return out;
    }
    int awakes = 0;
    std::vector<Ref<SceneObject>> children;
};

} // namespace

TEST_F(NodeExtensionsTest, PositionSettersWorkInTheirSpaceAndKeepTheOtherComponents) {
    Transform& parent = scene().CreateObject("p").transform();
    parent.SetPosition({10, 20, 30});
    parent.SetLocalScale({2, 2, 2});
    Transform& t = scene().CreateObject("t", &parent).transform();
    t.SetLocalPosition({1, 2, 3});

    // The world position starts at (1, 2, 3) * 2 + (10, 20, 30) = (12, 24, 36).
    NodeExtensions::SetPosX(t, 0);
    EXPECT_EQ(t.position(), (Vector3{0, 24, 36}));
    NodeExtensions::SetPosY(t, 0);
    NodeExtensions::SetPosZ(t, 40);
    EXPECT_EQ(t.position(), (Vector3{0, 0, 40}));
    // (0, 0, 40) back in the parent's space: (0 - 10) / 2, (0 - 20) / 2, (40 - 30) / 2.
    EXPECT_EQ(t.localPosition(), (Vector3{-5, -10, 5}));

    NodeExtensions::SetLocalPosX(t, 7);
    NodeExtensions::SetLocalPosY(t, 8);
    NodeExtensions::SetLocalPosZ(t, 9);
    EXPECT_EQ(t.localPosition(), (Vector3{7, 8, 9}));
    // 7 * 2 + 10, 8 * 2 + 20, 9 * 2 + 30.
    EXPECT_EQ(t.position(), (Vector3{24, 36, 48}));

    t.SetLocalScale({3, 4, 5});
    NodeExtensions::SetScaleX(t, 1);
    NodeExtensions::SetScaleY(t, 6);
    NodeExtensions::SetScaleZ(t, 0.5f);
    EXPECT_EQ(t.localScale(), (Vector3{1, 6, 0.5f})); // local, not the parent-scaled one
}

TEST_F(NodeExtensionsTest, ClearChildrenTakesFromTheChosenEndDownToTheRemainingCount) {
    struct Case {
        int remaining;
        bool fromTop;
        std::vector<std::string> left;
    } cases[] = {
        {0, true, {}},
        {2, true, {"c3", "c4"}},
        {2, false, {"c0", "c1"}},
        {5, true, {"c0", "c1", "c2", "c3", "c4"}},
        {9, false, {"c0", "c1", "c2", "c3", "c4"}},
        {-1, true, {}}, // a negative count keeps none, and does not throw
        {-3, false, {}},
    };
    for (auto& c : cases) {
        children.clear();
        Transform& parent = MakeParent(5);
        // From the top the first children go: with 2 remaining of 5, c0 to c2 are removed and c3
        // and c4 stay.
        NodeExtensions::ClearChildren(parent, c.remaining, c.fromTop);
        EXPECT_EQ(ChildNames(parent), c.left) << c.remaining << (c.fromTop ? " from top" : " from bottom");
        Frames(1);
        int alive = 0;
        for (auto& ch : children)
            alive += ch ? 1 : 0;
        EXPECT_EQ(alive, static_cast<int>(c.left.size())) << "destroyed by the end of the frame";
        scene().Destroy(parent.sceneObject());
        Frames(1);
    }
}

TEST_F(NodeExtensionsTest, ClearChildrenDetachesAtOnceAndDestroysNowOrAtTheEndOfTheFrame) {
    Transform& deferred = MakeParent(2);
    NodeExtensions::ClearChildren(deferred);
    EXPECT_EQ(deferred.childCount(), 0);
    ASSERT_TRUE(children[0] && children[1]) << "still there until the end of the frame";
    EXPECT_EQ(children[0]->transform().parent(), nullptr);
    Frames(1);
    EXPECT_FALSE(children[0] || children[1]);

    // MakeParent appends, so without this the first two references would still be the earlier
    // pair, already gone, and the last check would prove nothing.
    children.clear();
    Transform& now = MakeParent(2);
    NodeExtensions::ClearChildren(now, 0, true, true);
    EXPECT_EQ(now.childCount(), 0);
    EXPECT_FALSE(children[0] || children[1]);
}

// Once detached, a child no longer has the inactive parent above it and could turn active; its
// Awake must still not run before it is destroyed.
TEST_F(NodeExtensionsTest, ChildrenOfAnInactiveNodeDoNotWakeOnTheWayOut) {
    for (bool immediate : {false, true}) {
        awakes = 0;
        Transform& parent = MakeParent(3, /*active*/ false);
        NodeExtensions::ClearChildren(parent, 0, true, immediate);
        Frames(1);
        EXPECT_EQ(awakes, 0) << (immediate ? "immediate" : "end of frame");
        EXPECT_EQ(parent.childCount(), 0);
    }
}

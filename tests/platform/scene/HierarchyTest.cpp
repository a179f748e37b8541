/*
 * Checks the object tree: how poses combine from parent to child, how objects and components are
 * found, and when destroyed ones disappear. Each test builds a small tree in the fixture's scene
 * and compares poses within a tolerance, because rotations bring in rounding. Ref handles are used
 * where something is destroyed, since they can still be asked afterwards.
 */
#include "support/EngineFixture.h"

using namespace platform;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
struct Marker : Component {
    int id = 0;
};
struct Other : Component {};
} // namespace

class Hierarchy : public EngineTest {};

TEST_F(Hierarchy, WorldAndLocalPoseThroughParents) {
    SceneObject& parent = scene().CreateObject("parent");
    parent.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = scene().CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // Local +z of a parent turned 90 degrees about y points along world +x, scaled by 2.
    ExpectNear(child.transform().position(), {12, 0, 0});
    child.transform().SetPosition({10, 4, 0});
    // The child is 4 above its parent. The turn about y leaves that direction alone and the scale
    // of 2 halves it to 2.
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    // Moving the parent moves the child.
    parent.transform().SetPosition({0, 0, 0});
    // The local position (0, 2, 0) was kept and is scaled by 2 again, so the child ends 4 above
    // the new origin.
    ExpectNear(child.transform().position(), {0, 4, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
}

TEST_F(Hierarchy, ReparentingKeepsWorldPoseUnlessAsked) {
    SceneObject& a = scene().CreateObject("a");
    a.transform().SetPositionAndRotation({5, 1, 2}, Quaternion::Euler(0, 45, 0));
    SceneObject& b = scene().CreateObject("b");
    b.transform().SetPosition({1, 1, 1});
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 1, 1});
    SceneObject& c = scene().CreateObject("c");
    c.transform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept instead, so the object jumps to (1, 0, 0) in its new
    // parent's space.
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().localPosition(), {1, 0, 0});
    ExpectNear(c.transform().position(), a.transform().TransformPoint({1, 0, 0}));
    // A parent cannot become its own child's child.
    a.transform().SetParent(&b.transform());
    // The request is refused and the tree stays as it was: a is still a root with b and c below
    // it, hence one root.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(scene().roots().size(), 1u);
}

TEST_F(Hierarchy, LookupsByTypeTagChildrenAndParents) {
    // root(Marker 1) -> [x(inactive, Marker 2), y -> [z(Marker 3)]]
    SceneObject& root = scene().CreateObject("root");
    root.AddComponent<Marker>().id = 1;
    SceneObject& x = scene().CreateObject("x", &root.transform());
    x.AddComponent<Marker>().id = 2;
    x.SetActive(false);
    SceneObject& y = scene().CreateObject("y", &root.transform());
    y.SetTag("Soldier");
    SceneObject& z = scene().CreateObject("z", &y.transform());
    z.AddComponent<Marker>().id = 3;
    z.AddComponent<Other>();

    auto ids = [](const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms)
            out.push_back(m->id);
        return out;
    };
    // The search includes the object it starts from, and leaves out the inactive x unless true is
    // passed.
    EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(y.GetComponentInChildren<Marker>()->id, 3);
    EXPECT_EQ(z.GetComponentInParent<Marker>()->id, 3);
    // The upward search also starts at the object itself; y has no Marker, so it goes on to the
    // root's.
    EXPECT_EQ(y.GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(scene().FindObjectOfType<Other>()->sceneObject().name(), "z");
    EXPECT_EQ(scene().FindWithTag("Soldier"), &y);
    EXPECT_EQ(scene().Find("root/y/z"), &z);
    EXPECT_EQ(scene().Find("x"), nullptr); // inactive
    // This path is relative to the transform, while the scene's lookup above starts with the name
    // of a root.
    EXPECT_EQ(root.transform().Find("y/z"), &z.transform());
    EXPECT_EQ(root.transform().GetChild(1).sceneObject().name(), "y");
    y.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0).sceneObject().name(), "y");
    // Moving y to the front pushed x from index 0 to 1.
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    // Deactivating y hides z below it too, so both the tag and the Other component vanish from the
    // scene's searches.
    y.SetActive(false);
    EXPECT_EQ(scene().FindWithTag("Soldier"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Other>(), nullptr);
}

TEST_F(Hierarchy, DestroyImmediateAndComponentDestroy) {
    SceneObject& o = scene().CreateObject("o");
    Ref<Marker> m(o.AddComponent<Marker>());
    Ref<Other> other(o.AddComponent<Other>());
    scene().Destroy(*other);
    // Destroy is deferred: the component lives until the next frame has run, and its object and
    // Marker stay.
    EXPECT_TRUE(other);
    Frames(1);
    EXPECT_FALSE(other);
    EXPECT_TRUE(m);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    Ref<SceneObject> ro(o);
    // This one acts within the call and takes the object's components along.
    scene().DestroyImmediate(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(m);
    EXPECT_TRUE(scene().roots().empty());
}

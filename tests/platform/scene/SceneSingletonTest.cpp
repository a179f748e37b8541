/*
 * Checks how a per-scene singleton finds, remembers and gives up its instance. Instance() searches
 * by type when nothing is remembered and then keeps its find until that component or its scene is
 * gone. Replace() puts another in its place and returns the one displaced, or null if there was
 * none. Without an argument the lookup uses the current engine's scene.
 */
#include "platform/scene/SceneSingleton.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Manager : Behaviour {
    int id = 0;
};
} // namespace

using Single = SceneSingleton<Manager>;

TEST_F(EngineTest, SceneSingletonIsFoundByTypeOnFirstUseAndRemembered) {
    // Finding nothing is not remembered: the later calls search again, and one finds the manager
    // added by then.
    EXPECT_EQ(Single::Instance(), nullptr);
    SceneObject& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Manager>().id = 9; // find-by-type passes over inactive objects
    EXPECT_EQ(Single::Instance(), nullptr);
    Manager& first = scene().CreateObject("first").AddComponent<Manager>();
    first.id = 1;
    EXPECT_EQ(Single::Instance(), &first);
    // Remembered: a second one made later does not take over by itself, even ahead in the search.
    Manager& second = scene().CreateObject("second").AddComponent<Manager>();
    second.id = 2;
    // Being inactive hides a component from the search but does not drop one that is already
    // remembered.
    first.sceneObject().SetActive(false);
    EXPECT_EQ(Single::Instance(), &first);
    // Once the instance is gone, the next use finds the next one.
    scene().DestroyImmediate(first);
    // The hidden manager still exists but is inactive, so the new search settles on the second.
    EXPECT_EQ(Single::Instance(), &second);
}

TEST_F(EngineTest, SceneSingletonIsAbsentOnceItsSceneIsGone) {
    engine.scenes().SetBuildList(
        {{"with", [](Scene& s) { s.CreateObject("m").AddComponent<Manager>(); }}, {"without", nullptr}});
    engine.scenes().LoadSceneNow(0);
    Manager* inFirst = Single::Instance();
    ASSERT_NE(inFirst, nullptr);
    engine.scenes().LoadSceneNow(1);
    EXPECT_EQ(Single::Instance(), nullptr);
    engine.scenes().LoadSceneNow(0);
    Manager* inThird = Single::Instance();
    ASSERT_NE(inThird, nullptr);
    // Tested by scene and not against inFirst, because a new manager may be given the address of
    // the destroyed one.
    EXPECT_EQ(inThird->scene().name(), "with");
    EXPECT_EQ(&inThird->scene(), &engine.activeScene());
}

TEST_F(EngineTest, SceneSingletonReplaceNamesTheOneItTakesOverFrom) {
    Manager& a = scene().CreateObject("a").AddComponent<Manager>();
    EXPECT_EQ(Single::Replace(a), nullptr); // the only one
    Manager& b = scene().CreateObject("b").AddComponent<Manager>();
    // Instance() was not called in between: Replace itself has to know a as the instance it
    // displaces.
    EXPECT_EQ(Single::Replace(b), &a);
    EXPECT_EQ(Single::Instance(), &b);
    EXPECT_EQ(Single::Replace(b), nullptr); // already the instance
}

TEST(SceneSingleton, EachEngineSeesItsOwn) {
    Engine a(Engine::Options{1, false});
    Manager& inA = a.scenes().LoadSceneNow("a", nullptr).CreateObject("m").AddComponent<Manager>();
    Engine b(Engine::Options{1, false});
    Manager& inB = b.scenes().LoadSceneNow("b", nullptr).CreateObject("m").AddComponent<Manager>();
    // The engine created last is the current one, so the plain call sees b; reaching the manager
    // in a takes its scene as an argument.
    EXPECT_EQ(Single::Instance(), &inB);
    EXPECT_EQ(Single::Instance(a.activeScene()), &inA);
}

#include "platform/scene/StateHash.h"
#include "platform/scene/StateHasher.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Aims at another object of the scene.
struct Aim : Behaviour {
    Ref<SceneObject> target;
    void AddToStateHash(StateHasher& h) const override { h.Add(target); }
};

// Three objects, the first aiming at the object named `target` ("" for none); b destroyed when asked.
uint64_t HashWithTarget(const std::string& target, bool destroyB = false) {
    Engine e(Engine::Options{1, false});
    e.scenes().LoadSceneNow("t", nullptr);
    Scene& s = e.activeScene();
    auto& aim = s.CreateObject("archer").AddComponent<Aim>();
    SceneObject& a = s.CreateObject("a");
    SceneObject& b = s.CreateObject("b", &a.transform());
    SceneObject* t = target == "a"        ? &a
                     : target == "b"      ? &b
                     : target == "archer" ? &aim.sceneObject()
                                          : nullptr;
    aim.target = t;
    if (destroyB) s.DestroyImmediate(b);
    return StateHash(s);
}
} // namespace

TEST(StateHash, ReferencesHashByPlaceInTheScene) {
    // The same scene built twice: new instance ids and addresses, the same hash.
    EXPECT_EQ(HashWithTarget("b"), HashWithTarget("b"));
    // Each target, and none, tells apart.
    std::vector<uint64_t> hashes = {HashWithTarget("a"), HashWithTarget("b"), HashWithTarget("archer"),
                                    HashWithTarget("")};
    for (size_t i = 0; i < hashes.size(); ++i)
        for (size_t j = i + 1; j < hashes.size(); ++j)
            EXPECT_NE(hashes[i], hashes[j]) << i << " and " << j;
    // A destroyed target reads as none.
    EXPECT_EQ(HashWithTarget("b", true), HashWithTarget("", true));
}

TEST(StateHash, ValuesAreFramedSoNeighboursCannotTradeBytes) {
    StateHasher ab, a_b;
    ab.Add("ab");
    ab.Add("");
    a_b.Add("a");
    a_b.Add("b");
    EXPECT_NE(ab.value(), a_b.value());
    StateHasher none, absent;
    absent.Add(static_cast<const Object*>(nullptr));
    EXPECT_NE(none.value(), absent.value());
}

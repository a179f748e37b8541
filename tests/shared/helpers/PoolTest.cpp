/*
 * Checks a pool that hands out components on copies of a template and reuses them once they are
 * free. GetAvailableObject drops entries whose object is gone and asks objects that can release
 * themselves, then looks for a free entry and, if there is none, makes a new copy. An entry
 * becomes free through SetObjectAvailable or, in time mode, when more game time than the busy time
 * has passed since its last stamp. Disposing, which also happens when a pool goes out of scope,
 * destroys the objects still in use and leaves the free ones.
 */
#include "shared/helpers/Pool.h"
#include "support/EngineFixture.h"
#include <string>
#include <vector>

using Keldo::Helpers::Pool;
using Keldo::Helpers::PoolBase;
using namespace platform;

namespace {

struct Icon : Component {};
struct Other : Component {};

// Releases itself when asked, once told it is done.
struct SelfReleasing : Component, IPooledObject {
    void CheckAvailable(PoolBase& pool) override {
        ++asked;
        if (done) {
            // Cleared so that one signal gives one release; otherwise the object would free itself
            // again at the next search while somebody is using it.
            done = false;
            pool.SetObjectAvailable(*this);
        }
    }
    bool done = false;
    int asked = 0;
};

template <class C>
Template MakeTemplate(std::string name) {
    return Template(std::move(name), [](SceneObject& root) { root.AddComponent<C>(); });
}

// Holds a pool, as the currency handler does.
struct PoolOwner : Component {
    Pool<Icon> icons{MakeTemplate<Icon>("icon"), true, 1.5f};
};

class PoolTest : public EngineTest {
protected:
    // One frame that advances the game clock by exactly `seconds` (frames are 1/60 s of real time).
    void AdvanceGameTime(double seconds) {
        // A frame is 1/60 s, so advancing by 1.5 s needs a time scale of 90: 90 / 60 = 1.5.
        engine.clock().SetTimeScale(static_cast<float>(seconds * 60.0));
        Frames(1);
        // Back to normal, so that later frames do not jump as well.
        engine.clock().SetTimeScale(1);
    }
    std::vector<bool> InUse(const Pool<Icon>& pool) {
        std::vector<bool> out;
        for (auto& item : pool.list())
            out.push_back(item.isInUse);
        return out;
    }
};

} // namespace

TEST_F(PoolTest, TwoCallsInOneFrameMakeTwoObjectsInUse) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 0);
    Icon* a = pool.GetAvailableObject();
    Icon* b = pool.GetAvailableObject();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    ASSERT_EQ(pool.list().size(), 2u);
    EXPECT_EQ(pool.list()[0].value, a);
    EXPECT_EQ(pool.list()[1].value, b);
    EXPECT_EQ(InUse(pool), (std::vector<bool>{true, true}));
    EXPECT_EQ(a->sceneObject().transform().parent(), nullptr) << "copies are roots of the active scene";
    EXPECT_EQ(a->sceneObject().name(), "icon");
}

TEST_F(PoolTest, TimeModeHandsAnObjectOutAgainOnlyAfterStrictlyMoreThanTheBusyTime) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), true, 1.5f);
    AdvanceGameTime(10.0);
    ASSERT_FLOAT_EQ(engine.clock().time(), 10.0f);
    Icon* first = pool.GetAvailableObject();
    EXPECT_FLOAT_EQ(pool.list()[0].lastUseTime, 10.0f);

    AdvanceGameTime(1.5);
    ASSERT_FLOAT_EQ(engine.clock().time(), 11.5f);
    Icon* second = pool.GetAvailableObject(); // age exactly 1.5: still busy
    EXPECT_NE(second, first);

    // At 11.6 the first object's age is 1.6, over the limit of 1.5, while the second, stamped at
    // 11.5, is 0.1 old and still busy.
    AdvanceGameTime(0.1);
    ASSERT_FLOAT_EQ(engine.clock().time(), 11.6f);
    EXPECT_EQ(pool.GetAvailableObject(), first);
    EXPECT_FLOAT_EQ(pool.list()[0].lastUseTime, 11.6f) << "handing out stamps the time";
    EXPECT_EQ(pool.list().size(), 2u);
}

TEST_F(PoolTest, WithoutTimeModeOnlyAReleaseFreesAnObject) {
    // With time mode off the busy time of 1.5 has no effect, even after ten seconds.
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 1.5f);
    Icon* first = pool.GetAvailableObject();
    Frames(600); // ten seconds
    Icon* second = pool.GetAvailableObject();
    EXPECT_NE(second, first);

    pool.SetObjectAvailable(*first);
    EXPECT_EQ(InUse(pool), (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(pool.list()[0].lastUseTime, engine.clock().time()) << "release stamps the time";
    EXPECT_EQ(pool.GetAvailableObject(), first);
    EXPECT_EQ(pool.list().size(), 2u);
}

TEST_F(PoolTest, AStandingClockKeepsObjectsBusy) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), true, 1.5f);
    Icon* first = pool.GetAvailableObject();
    engine.clock().SetTimeScale(0);
    // Ten real seconds pass but game time stands still, so the object's age stays 0.
    Frames(600);
    EXPECT_NE(pool.GetAvailableObject(), first);
    EXPECT_EQ(pool.list().size(), 2u);
}

TEST_F(PoolTest, WithoutATemplateABusyPoolGivesNothingAndDoesNotGrow) {
    Pool<Icon> empty;
    EXPECT_EQ(empty.GetAvailableObject(), nullptr);
    EXPECT_TRUE(empty.list().empty());

    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 0);
    Icon* only = pool.GetAvailableObject();
    // An empty template stops the making of copies but leaves the existing entries in place.
    pool.SetTemplate(Template());
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
    EXPECT_EQ(pool.list().size(), 1u);
    pool.SetObjectAvailable(*only);
    EXPECT_EQ(pool.GetAvailableObject(), only) << "a free object is still handed out";
}

TEST_F(PoolTest, AGoneObjectsEntryIsDroppedBeforeTheSearch) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 0);
    Icon* first = pool.GetAvailableObject();
    pool.SetObjectAvailable(*first); // free: it would be handed out again if its entry stayed
    // The reference turns empty when the object is destroyed, whereas the plain pointer would
    // dangle.
    Ref<Icon> firstRef(first);
    scene().Destroy(first->sceneObject());
    Frames(1);
    ASSERT_FALSE(firstRef);

    Icon* made = pool.GetAvailableObject();
    ASSERT_NE(made, nullptr);
    // One entry, not two: the old one was dropped before the new one was added.
    EXPECT_EQ(pool.list().size(), 1u);
    EXPECT_EQ(pool.list()[0].value, made);
}

TEST_F(PoolTest, ReleasingAForeignObjectThrowsAndChangesNothing) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 0);
    pool.GetAvailableObject();
    // Kept to show that the failed release does not stamp the time either; after ten more frames a
    // new stamp would differ.
    float stamped = pool.list()[0].lastUseTime;
    Frames(10);
    Icon& stranger = scene().CreateObject("stranger").AddComponent<Icon>();
    EXPECT_THROW(pool.SetObjectAvailable(stranger), std::out_of_range);
    EXPECT_EQ(InUse(pool), (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(pool.list()[0].lastUseTime, stamped);
}

TEST_F(PoolTest, ACopyWithoutTheElementKindLeavesAnEmptyEntryForTheNextSearchToDrop) {
    // The copy carries Other and not Icon, so looking for the element finds nothing and the call
    // returns null, yet the copy is recorded as in use.
    Pool<Icon> pool(MakeTemplate<Other>("other"), false, 0);
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
    ASSERT_EQ(pool.list().size(), 1u);
    EXPECT_EQ(pool.list()[0].value, nullptr);
    EXPECT_TRUE(pool.list()[0].isInUse);

    pool.SetTemplate(MakeTemplate<Icon>("icon"));
    Icon* made = pool.GetAvailableObject();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(pool.list().size(), 1u);
    EXPECT_EQ(pool.list()[0].value, made);
}

TEST_F(PoolTest, PooledObjectsAreAskedBeforeEverySearchAndMayReleaseThemselves) {
    Pool<SelfReleasing> pool(MakeTemplate<SelfReleasing>("self"), false, 0);
    SelfReleasing* a = pool.GetAvailableObject();
    SelfReleasing* b = pool.GetAvailableObject();
    EXPECT_EQ(a->asked, 1) << "asked at the second search";
    // b did not exist yet when the second search did its asking.
    EXPECT_EQ(b->asked, 0);

    // The third search asks both objects; b releases itself then, so it is found free and no third
    // copy is made.
    b->done = true;
    EXPECT_EQ(pool.GetAvailableObject(), b);
    EXPECT_EQ(a->asked, 2);
    EXPECT_EQ(b->asked, 1);
    EXPECT_EQ(pool.list().size(), 2u);
}

TEST_F(PoolTest, DisposeDestroysTheObjectsInUseAndForgetsAll) {
    Pool<Icon> pool(MakeTemplate<Icon>("icon"), false, 0);
    Ref<Icon> busy(pool.GetAvailableObject());
    Ref<Icon> free(pool.GetAvailableObject());
    pool.SetObjectAvailable(*free);
    pool.Dispose();
    EXPECT_TRUE(pool.list().empty());
    // Destruction takes effect at the end of the frame, so one has to pass before the references
    // are read.
    Frames(1);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(free) << "free objects stay in the scene";
}

TEST_F(PoolTest, APoolGoingOutOfScopeDisposesAndAMovedFromPoolDisposesNothing) {
    Ref<Icon> kept, dropped;
    {
        Pool<Icon> outer;
        {
            Pool<Icon> inner(MakeTemplate<Icon>("icon"), true, 1.5f);
            kept = inner.GetAvailableObject();
            // The move takes the entry, the template and the settings along; if inner kept its
            // entry, its end would destroy the object that outer now holds.
            outer = std::move(inner);
        } // inner goes: it holds nothing any more
        Frames(1);
        EXPECT_TRUE(kept);
        ASSERT_EQ(outer.list().size(), 1u);
        EXPECT_TRUE(outer.workAccordingToTime);
        // The first object has been busy for one frame, far less than 1.5 s, so outer makes a
        // second one from the template it took over.
        dropped = outer.GetAvailableObject();
    }
    Frames(1);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(dropped);
}

TEST_F(PoolTest, APoolGoesQuietlyWithItsSceneOrAfterIt) {
    {
        // One pool inside a component of the scene, one that outlives the scene.
        Pool<Icon> outliving(MakeTemplate<Icon>("icon"), false, 0);
        outliving.GetAvailableObject();
        // This pool is destroyed along with its component while the scene is being unloaded.
        PoolOwner& owner = scene().CreateObject("owner").AddComponent<PoolOwner>();
        owner.icons.GetAvailableObject();
        owner.icons.GetAvailableObject();
        engine.scenes().Unload();
        // The entry is still listed but its reference is empty, so the pool's end at the closing
        // brace has no object left to destroy.
        EXPECT_FALSE(outliving.list()[0].value);
    }
    Pool<Icon> late(MakeTemplate<Icon>("icon"), false, 0);
    EXPECT_EQ(late.GetAvailableObject(), nullptr) << "no scene to make a copy in";
    EXPECT_TRUE(late.list().empty());
}

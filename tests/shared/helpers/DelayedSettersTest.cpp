// The three delayed setters (a component's enabled flag, an object's active flag, a body's kinematic flag)
// share their rules: real seconds, the owner's routine, a target that may go first.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "shared/helpers/BehaviourExtensions.h"
#include "shared/helpers/PhysicsBodyExtensions.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include "support/EngineFixture.h"
#include <string>

using namespace Keldo::Helpers;
using namespace platform;

namespace {

// Plain behaviour whose job is to run the delayed routine; stopping, deactivating or destroying it
// cancels the wait.
struct Owner : Behaviour {};
struct Target : Behaviour {};

// Each setter's target, made in a scene with its flag on; Set turns it to `value` after `delay`, Destroy
// takes the target away (a body by itself, the others with their object).
struct EnabledFlag {
    static constexpr const char* kName = "SetEnabledDelayed";
    // Held as the base Component, so the flag is exercised through the general type and not
    // through Target. The three flag structs share no base class: the typed tests need just the
    // same member names in each.
    Component& target;
    explicit EnabledFlag(Scene& s) : target(s.CreateObject("target").AddComponent<Target>()) {}
    bool on() const { return target.enabled(); }
    void SetOn() { target.SetEnabled(true); }
    RoutineHandle Set(bool value, Component& owner, float delay) {
        return BehaviourExtensions::SetEnabledDelayed(target, value, owner, delay);
    }
    Ref<Component> Destroy() {
        // The handle is taken while the target still exists. After Destroy the reference may
        // dangle, and the handle is what a test can still ask.
        Ref<Component> handle(target);
        target.scene().Destroy(target.sceneObject());
        return handle;
    }
};

struct ActiveFlag {
    static constexpr const char* kName = "SetActive";
    SceneObject& target;
    explicit ActiveFlag(Scene& s) : target(s.CreateObject("target")) {}
    bool on() const { return target.activeSelf(); }
    void SetOn() { target.SetActive(true); }
    RoutineHandle Set(bool value, Component& owner, float delay) {
        return SceneObjectExtensions::SetActive(target, value, owner, delay);
    }
    Ref<SceneObject> Destroy() {
        Ref<SceneObject> handle(target);
        target.scene().Destroy(target);
        return handle;
    }
};

// Starts kinematic, so the body is held in place until the setter releases it. Destroy removes the
// Rigidbody alone and leaves its object and collider, which covers a component that goes before
// its object.
struct KinematicFlag {
    static constexpr const char* kName = "SetKinematic";
    Rigidbody& target;
    explicit KinematicFlag(Scene& s) : target(s.CreateObject("gun").AddComponent<Rigidbody>()) {
        target.sceneObject().AddComponent<BoxCollider>();
        target.SetIsKinematic(true);
    }
    bool on() const { return target.isKinematic(); }
    void SetOn() { target.SetIsKinematic(true); }
    RoutineHandle Set(bool value, Component& owner, float delay) {
        return PhysicsBodyExtensions::SetKinematic(target, value, owner, delay);
    }
    Ref<Rigidbody> Destroy() {
        Ref<Rigidbody> handle(target);
        target.scene().Destroy(target);
        return handle;
    }
};

template <class Flag>
class DelayedSetter : public EngineTest {
protected:
    // The owner and the target sit on separate objects, so a test can deactivate or destroy one
    // without touching the other.
    Owner& owner = scene().CreateObject("owner").AddComponent<Owner>();
    Flag flag{scene()};
};

using Flags = testing::Types<EnabledFlag, ActiveFlag, KinematicFlag>;
// Names each typed suite after the setter under test instead of a bare index, which makes a
// failure readable.
struct FlagName {
    template <class Flag>
    static std::string GetName(int) {
        return Flag::kName;
    }
};
TYPED_TEST_SUITE(DelayedSetter, Flags, FlagName);

} // namespace

TYPED_TEST(DelayedSetter, WaitsRealSecondsWhateverTheTimeScale) {
    // At scale 3 a wait in game time would end after about 0.17 s and fail the first check; at
    // scale 0 it would not end and would fail the second.
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        // The previous pass left the flag off, so it is turned on again before each wait.
        this->flag.SetOn();
        this->engine.clock().SetTimeScale(scale);
        this->flag.Set(false, this->owner, 0.5f);
        this->Frames(24); // 0.4 s of real time
        EXPECT_TRUE(this->flag.on()) << "too early at time scale " << scale;
        this->Frames(12); // 0.6 s
        EXPECT_FALSE(this->flag.on()) << "not applied at time scale " << scale;
    }
}

// The flag must keep its value when the owner is interrupted in the middle of the wait, whichever
// way that happens.
TYPED_TEST(DelayedSetter, NothingHappensWhenTheOwnerStopsOrGoesFirst) {
    struct Case {
        const char* what;
        void (*interrupt)(Owner&);
    } cases[] = {
        {"owner stops its routines", [](Owner& o) { o.StopAllRoutines(); }},
        {"owner deactivated", [](Owner& o) { o.sceneObject().SetActive(false); }},
        {"owner destroyed", [](Owner& o) { o.scene().Destroy(o.sceneObject()); }},
    };
    for (auto& c : cases) {
        // Each case gets its own engine because the interruptions leave the owner stopped,
        // inactive or destroyed, and the fixture's owner could not be reused.
        Engine e(Engine::Options{1, false});
        e.scenes().LoadSceneNow("t", nullptr);
        Owner& o = e.activeScene().CreateObject("owner").AddComponent<Owner>();
        TypeParam own(e.activeScene());
        own.Set(false, o, 0.5f);
        e.RunFrames(10);
        c.interrupt(o);
        e.RunFrames(60);
        EXPECT_TRUE(own.on()) << c.what;
    }
}

TYPED_TEST(DelayedSetter, ATargetDestroyedDuringTheWaitIsLeftAlone) {
    // The target's memory is gone by the time the wait ends: the sanitizer build shows a stray write.
    RoutineHandle wait = this->flag.Set(false, this->owner, 0.5f);
    // Five frames are about 0.08 s, so the target goes well before the 0.5 s are over.
    this->Frames(5);
    auto target = this->flag.Destroy();
    this->Frames(60);
    EXPECT_FALSE(target);
    // Losing the target does not leave the routine waiting: it still finishes, without applying
    // the value.
    EXPECT_FALSE(wait.IsRunning()) << "the routine ran to its end";
}

// The call is dropped, not postponed. Activating the owner again and running 30 frames, 0.5 s
// against a delay of 0.1 s, still leaves the flag on.
TYPED_TEST(DelayedSetter, AnInactiveOwnerStartsNothing) {
    this->owner.sceneObject().SetActive(false);
    RoutineHandle wait = this->flag.Set(false, this->owner, 0.1f);
    EXPECT_FALSE(wait.IsRunning());
    this->owner.sceneObject().SetActive(true);
    this->Frames(30);
    EXPECT_TRUE(this->flag.on());
}

/*
 * Steps a small engine scene frame by frame and checks what tweens do to transforms, values and
 * callbacks. Each test starts a tween, advances with Frames, where six frames make 0.1 s at normal
 * time scale, and reads the result from the object, the handle or a captured counter. Many checks
 * come in pairs: one frame before the end the tween must still be active, and one frame later it
 * must sit exactly on its target. Callbacks capture test locals by reference, so those locals must
 * outlive the frames that run them.
 */
#include "platform/anim/Tween.h"
#include "platform/anim/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Runs a hook in its update and notes the object's x position in its late update.
class Hooks : public Behaviour {
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { lateX.push_back(transform().localPosition().x); }
    std::function<void()> onUpdate;
    std::vector<float> lateX;
};

// Bit for bit the rotation a transform holds once set to target (transforms keep rotations normalized).
void ExpectSame(Quaternion a, Quaternion target) {
    // Components are compared one by one, so the negated quaternion would fail here although it
    // describes the same rotation.
    Quaternion b = target.Normalized();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}
} // namespace

class Tweens : public EngineTest {
protected:
    // A derived destructor runs before its base is destroyed, so engine is still alive here, while
    // the locals of the test body are already gone.
    ~Tweens() override { engine.scenes().Unload(); }
};

TEST_F(Tweens, RotateReachesItsTargetExactlyAtItsDuration) {
    // 1 s is 60 frames whose deltas add up to a hair under 1 in single precision.
    struct Case {
        // The 1 s case needs tolerance at the end: a bare test of summed time against the duration
        // would still be short at frame 60 and finish on frame 61.
        float duration;
        int frames;
    } cases[] = {{0.15f, 9}, {1.0f, 60}};
    for (const Case& k : cases) {
        SceneObject& obj = scene().CreateObject("turret");
        const Quaternion target = Quaternion::Euler(0, 90, 0);
        int completed = 0;
        Tween t = Tween::Rotate(obj.transform(), target, k.duration);
        t.OnComplete([&] { ++completed; });
        // A third of the frames gives a third of the turn: 3 of 9 or 20 of 60, so 30 of 90 degrees
        // with the default ease.
        Frames(k.frames / 3);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), obj.transform().rotation()), 30.0f, 0.05f);
        // Stops one frame early, at frame 8 or 59. The angle left is about 10 or 1.5 degrees, both
        // clear of the 0.5 bound below.
        Frames(k.frames - k.frames / 3 - 1);
        EXPECT_TRUE(t.IsActive()) << k.duration;
        EXPECT_EQ(completed, 0) << k.duration;
        EXPECT_GT(Quaternion::Angle(obj.transform().rotation(), target), 0.5f) << k.duration;
        Frames(1);
        ExpectSame(obj.transform().rotation(), target);
        EXPECT_FALSE(t.IsActive()) << k.duration;
        EXPECT_EQ(completed, 1) << k.duration;
        // Extra frames would expose a completion callback that fires twice or a finished tween
        // that still writes.
        Frames(10);
        EXPECT_EQ(completed, 1) << k.duration;
        ExpectSame(obj.transform().rotation(), target);
    }
}

TEST_F(Tweens, LocalRotationIsRelativeToTheParent) {
    SceneObject& parent = scene().CreateObject("body");
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    SceneObject& child = scene().CreateObject("gun", &parent.transform());
    SceneObject& other = scene().CreateObject("gun2", &parent.transform());
    const Quaternion target = Quaternion::Euler(0, 30, 0);
    Tween::Rotate(child.transform(), target, 0.1f, true);
    Tween::Rotate(other.transform(), target, 0.1f, false);
    Frames(6);
    ExpectSame(child.transform().localRotation(), target);
    // The local 30 degrees add to the parent's 90, giving 120 in world space; the other child ends
    // at 30 in world space despite the same parent.
    EXPECT_NEAR(Quaternion::Angle(child.transform().rotation(), Quaternion::Euler(0, 120, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(other.transform().rotation(), target), 0.0f, 0.05f);
}

TEST_F(Tweens, ANewRotateReplacesTheRunningOne) {
    SceneObject& obj = scene().CreateObject("body");
    int firstDone = 0, secondDone = 0, moveDone = 0;
    Tween first = Tween::Rotate(obj.transform(), Quaternion::Euler(0, 90, 0), 0.5f);
    first.OnComplete([&] { ++firstDone; });
    Tween move = Tween::Move(obj.transform(), {0, 0, 3}, 0.5f);
    move.OnComplete([&] { ++moveDone; });
    // Ten of the first tween's 30 frames, so it is still turning when the second one replaces it.
    Frames(10);
    const Quaternion target = Quaternion::Euler(0, -30, 0);
    Tween second = Tween::Rotate(obj.transform(), target, 0.1f);
    second.OnComplete([&] { ++secondDone; });
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(move.IsActive()); // another kind of tween on the object is not replaced
    Frames(5);
    EXPECT_EQ(secondDone, 0);
    Frames(1);
    ExpectSame(obj.transform().rotation(), target);
    // Runs well past frame 30, where the replaced tween would have ended, so a survivor would
    // overwrite the rotation or raise firstDone.
    Frames(60);
    ExpectSame(obj.transform().rotation(), target); // the first one no longer turns it
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(moveDone, 1);
    EXPECT_EQ(obj.transform().position(), Vector3(0, 0, 3));
}

TEST_F(Tweens, ATweenMadeInAnUpdateAdvancesInThatFramesLateStep) {
    SceneObject& obj = scene().CreateObject("mover");
    Hooks& hooks = obj.AddComponent<Hooks>();
    Frames(1);
    hooks.onUpdate = [&] {
        Tween::Move(obj.transform(), {6, 0, 0}, 0.1f);
        // Clears the hook so that one tween is made; otherwise every later update would start
        // another move.
        hooks.onUpdate = nullptr;
    };
    hooks.lateX.clear();
    Frames(6);
    // Tweens advance before the behaviours' late updates; six frames make 0.1 s.
    ASSERT_EQ(hooks.lateX.size(), 6u);
    // Six units over six frames is one per frame. A tween that waited for the next frame, or
    // advanced after the late updates, would leave 0 here and 5 in the last sample.
    EXPECT_NEAR(hooks.lateX[0], 1.0f, 1e-4f);
    EXPECT_NEAR(hooks.lateX[2], 3.0f, 1e-4f);
    EXPECT_EQ(hooks.lateX[5], 6.0f);
}

TEST_F(Tweens, ATweenOfADestroyedObjectEndsSilently) {
    SceneObject& a = scene().CreateObject("a");
    SceneObject& b = scene().CreateObject("b");
    int done = 0;
    std::vector<float> values;
    Tween move = Tween::Move(a.transform(), {5, 0, 0}, 0.5f);
    move.OnComplete([&] { ++done; });
    Tween spin = Tween::Rotate(b.transform(), Quaternion::Euler(0, 90, 0), 0.5f);
    spin.OnComplete([&] { ++done; });
    Tween value = Tween::Value(0, 1, 0.5f, [&](float v) { values.push_back(v); });
    // A value tween has no transform of its own, so the link is what ties its life to b.
    value.SetLink(b).OnComplete([&] { ++done; });
    Frames(3);
    scene().Destroy(a);
    scene().DestroyImmediate(b);
    // More than the 27 frames the tweens had left, so one that outlived its object would have
    // completed and raised done.
    Frames(40);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(scene().GetSystem<TweenSystem>().activeCount(), 0u);
    move.Kill(); // handles of ended tweens stay safe to use
}

TEST_F(Tweens, ADurationOfZeroOrLessSnapsAtTheNextLateUpdate) {
    for (float duration : {0.0f, -1.0f}) {
        SceneObject& obj = scene().CreateObject("o");
        int done = 0;
        Tween t = Tween::Move(obj.transform(), {1, 2, 3}, duration);
        t.OnComplete([&] { ++done; });
        // Creation itself writes nothing, even with no duration, which leaves time to attach
        // OnComplete before the tween ends.
        EXPECT_EQ(obj.transform().position(), Vector3::zero());
        Frames(1);
        EXPECT_EQ(obj.transform().position(), Vector3(1, 2, 3)) << duration;
        EXPECT_EQ(done, 1) << duration;
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Tweens, TweensOfInactiveObjectsPause) {
    SceneObject& parent = scene().CreateObject("panel");
    SceneObject& obj = scene().CreateObject("icon", &parent.transform());
    Tween t = Tween::Scale(obj.transform(), {2, 2, 2}, 0.1f); // 6 frames
    Frames(3);
    EXPECT_NEAR(obj.transform().localScale().x, 1.5f, 1e-4f);
    // Deactivating the parent is enough to pause the child's tween. The ten frames that follow
    // don't count: 3 before and 3 after make up the 6.
    parent.SetActive(false);
    Frames(10);
    EXPECT_NEAR(obj.transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    parent.SetActive(true);
    Frames(2);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(obj.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, TweensRunOnScaledTime) {
    SceneObject& obj = scene().CreateObject("o");
    engine.clock().SetTimeScale(0);
    Tween t = Tween::Move(obj.transform(), {1, 0, 0}, 0.1f);
    Frames(20);
    EXPECT_EQ(obj.transform().position(), Vector3::zero());
    engine.clock().SetTimeScale(0.5f);
    // At half speed each frame adds 1/120 s, so 0.1 s takes 12 frames; the 20 frames at scale 0
    // added nothing.
    Frames(11);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(obj.transform().position(), Vector3(1, 0, 0));
}

TEST_F(Tweens, EasesShapeTheProgress) {
    std::vector<float> quad, back;
    Tween::Value(0, 10, 0.1f, [&](float v) { quad.push_back(v); }).SetEase(Ease::OutQuad);
    Tween::Value(0, 10, 0.1f, [&](float v) { back.push_back(v); }).SetEase(AnimationCurve::OutBack());
    // Two frames more than needed: the setters must have run six times each, with no call after
    // the end.
    Frames(8);
    ASSERT_EQ(quad.size(), 6u);
    // Out-quad after one of six frames: 10 (1 - (5/6)^2) = 3.0556.
    EXPECT_NEAR(quad[0], 3.0556f, 1e-3f);
    EXPECT_EQ(quad[5], 10.0f);
    ASSERT_EQ(back.size(), 6u);
    // The samples at 3/6 and 4/6 straddle the curve's peak of 1.1 at 0.58. At 0.5 the out-back
    // formula gives 1 - 0.3377 + 0.4254 = 1.0877, about 10.88, which clears 10.5.
    EXPECT_GT(*std::max_element(back.begin(), back.end()), 10.5f); // overshoots, then settles
    EXPECT_EQ(back[5], 10.0f);
    EXPECT_FLOAT_EQ(EaseProgress(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseProgress(Ease::InCubic, 0.5f), 0.125f);
}

TEST_F(Tweens, PunchScalePopsAndReturnsToRest) {
    SceneObject& button = scene().CreateObject("button");
    Tween pop = Tween::PunchScale(button.transform(), {0.2f, 0.2f, 0}, 0.3f); // 18 frames
    // Keeps the largest scale seen, so the check doesn't depend on which of the four frames holds
    // the peak.
    float largest = 1;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        largest = std::max(largest, button.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_FLOAT_EQ(button.transform().localScale().z, 1);
    // Pressed again while swollen: the new pop rests on the original scale, not the swollen one.
    Tween again = Tween::PunchScale(button.transform(), {0.2f, 0.2f, 0}, 0.3f);
    EXPECT_FALSE(pop.IsActive());
    Frames(17);
    EXPECT_TRUE(again.IsActive());
    Frames(1);
    // An exact 1 shows that the second pop took over the first one's rest scale; resting on the
    // scale at the press would leave the button enlarged.
    EXPECT_EQ(button.transform().localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(again.IsActive());
}

TEST_F(Tweens, KillStopsWithoutCompleting) {
    SceneObject& obj = scene().CreateObject("o");
    int done = 0;
    Tween t = Tween::Move(obj.transform(), {6, 0, 0}, 0.1f);
    t.OnComplete([&] { ++done; });
    Frames(2);
    t.Kill();
    // Read after the kill, about a third of the way along. Ten more frames exceed the four that
    // were left, so any further movement would show.
    Vector3 held = obj.transform().position();
    Frames(10);
    EXPECT_EQ(obj.transform().position(), held);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    // A default handle, tied to no tween, reads as inactive.
    EXPECT_FALSE(Tween().IsActive());
}

/*
 * Checks a camera shake that adds bounded noise to an object's base pose. The tests set the gains,
 * run whole frames and compare the object's local pose, or the rig's reported offsets, with the
 * base. Amplitude gain scales the offset and frequency gain drives the noise time, so a test can
 * hold one still while it changes the other.
 */
#include "platform/render/CameraRig.h"
#include "support/EngineFixture.h"

using namespace platform;

class CameraRigTest : public EngineTest {
protected:
    CameraRigTest() {
        // The pose is set before the rig is added, because the tests expect the rig to start with
        // it as its base.
        rigObject.transform().SetLocalPositionAndRotation(basePos, baseRot);
        rig = &rigObject.AddComponent<CameraRig>();
    }
    float Distance() const { return Vector3::Distance(rigObject.transform().localPosition(), basePos); }
    float Angle() const { return Quaternion::Angle(rigObject.transform().localRotation(), baseRot); }

    Vector3 basePos{0, 14, -10};
    Quaternion baseRot = Quaternion::Euler(55, 0, 0);
    SceneObject& rigObject = scene().CreateObject("rig");
    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, GainZeroIsExactlyTheBasePose) {
    // Noise time runs while the amplitude gain is still untouched, so even moving noise must add
    // exactly nothing.
    rig->SetFrequencyGain(3);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_EQ(rig->positionOffset(), Vector3::zero());
        ASSERT_EQ(rig->rotationOffset(), Vector3::zero());
        ASSERT_EQ(rigObject.transform().localPosition(), basePos);
        ASSERT_EQ(rigObject.transform().localRotation(), rig->baseRotation());
    }
    // After a shake the pose returns to the base exactly once the gain is back at 0.
    rig->SetAmplitudeGain(3);
    Frames(20);
    EXPECT_GT(Distance(), 0.0f);
    rig->SetAmplitudeGain(0);
    // One frame is enough: the offset is not faded out over time.
    Frames(1);
    EXPECT_EQ(rigObject.transform().localPosition(), basePos);
    EXPECT_LT(Angle(), 1e-3f);
}

TEST_F(CameraRigTest, GainOneMovesWithinTheAmplitudesAndScalesWithGain) {
    rig->SetAmplitudeGain(1);
    float maxPos = 0, maxAngle = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        Vector3 p = rig->positionOffset(), r = rig->rotationOffset();
        // The limit holds for each axis by itself; the small slack allows for rounding.
        for (int c = 0; c < 3; ++c) {
            ASSERT_LE(std::fabs(p[c]), rig->positionAmplitude[c] + 1e-6f);
            ASSERT_LE(std::fabs(r[c]), rig->rotationAmplitude[c] + 1e-6f);
        }
        // Peaks are gathered over the whole run, since a single frame may fall where the noise is
        // near zero. Without them a rig that never moved would pass the limits above.
        maxPos = std::max(maxPos, Distance());
        maxAngle = std::max(maxAngle, Angle());
    }
    EXPECT_GT(maxPos, 0.02f);
    EXPECT_GT(maxAngle, 0.2f);

    // The same noise time at gain 3 gives three times the offset.
    Vector3 at1 = rig->positionOffset();
    rig->SetAmplitudeGain(3);
    rig->SetFrequencyGain(0); // holds the noise still
    Frames(1);
    EXPECT_NEAR(rig->positionOffset().x, 3 * at1.x, 1e-5f);
}

TEST_F(CameraRigTest, NoiseIsSmoothBoundedAndRunsInScaledTime) {
    float prev = CameraRig::Noise(1, 0, 0);
    float lo = 0, hi = 0;
    for (int i = 1; i <= 10000; ++i) {
        float v = CameraRig::Noise(1, 0, i * 0.001);
        ASSERT_LE(std::fabs(v), 1.0f);
        // Samples lie 0.001 apart, so this limits the slope to 20 per unit of noise time.
        ASSERT_LT(std::fabs(v - prev), 0.02f) << "jump at " << i;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        prev = v;
    }
    // Swings to both sides rule out noise that is flat or leans one way.
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
    EXPECT_NE(CameraRig::Noise(1, 0, 2.5), CameraRig::Noise(1, 1, 2.5)); // channels differ

    rig->SetAmplitudeGain(2);
    // These frames build up an offset first, so the pause is tested on a shaken pose.
    Frames(10);
    engine.clock().SetTimeScale(0); // paused: the shaken view holds still
    Vector3 held = rigObject.transform().localPosition();
    Frames(10);
    EXPECT_EQ(rigObject.transform().localPosition(), held);
}

TEST_F(CameraRigTest, MovingTheObjectElsewhereSetsANewBase) {
    rig->SetAmplitudeGain(1);
    Frames(5);
    Vector3 moved{2, 10, -6};
    // The rig has to tell this outside move from its own writes. The new position becomes the base
    // exactly, with none of the old offset mixed in.
    rigObject.transform().SetLocalPosition(moved);
    Frames(1);
    EXPECT_EQ(rig->basePosition(), moved);
    // At gain 1 each axis stays within its amplitude, so the offset is no longer than the
    // amplitude vector.
    EXPECT_LE(Vector3::Distance(rigObject.transform().localPosition(), moved),
              rig->positionAmplitude.Magnitude());
    rig->SetEnabled(false); // disabling leaves the object at its base
    EXPECT_EQ(rigObject.transform().localPosition(), moved);
}

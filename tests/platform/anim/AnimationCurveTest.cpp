#include "platform/anim/AnimationCurve.h"
#include "platform/core/DataFile.h"
#include "support/DataErrors.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

// Hermite basis at s: h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
// s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
// s = 0.5:  h00 = 0.5,     h10 = 0.125,    h01 = 0.5,     h11 = -0.125.
// s = 0.75: h00 = 0.15625, h10 = 0.046875, h01 = 0.84375, h11 = -0.140625.
// value = h00 v0 + h10 span out0 + h01 v1 + h11 span in1.

TEST(AnimationCurve, LinearMatchesHandFigures) {
    // (0, 2) to (4, 10): slope 2, span 4. At t = 1 (s = 0.25):
    // 0.84375*2 + 0.140625*4*2 + 0.15625*10 - 0.046875*4*2 = 1.6875 + 1.125 + 1.5625 - 0.375 = 4.
    AnimationCurve c = AnimationCurve::Linear(0, 2, 4, 10);
    struct Case {
        float t, expected;
    } cases[] = {{-1, 2}, {0, 2}, {1, 4}, {2, 6}, {3, 8}, {4, 10}, {9, 10}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t = " << k.t;
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 2);
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 2);
}

TEST(AnimationCurve, EaseInOutMatchesHandFigures) {
    // (0, 0) to (2, 10), zero tangents: value = 10 (3s^2 - 2s^3) with s = t / 2.
    // t = 0.5: 10 (0.1875 - 0.03125) = 1.5625; t = 1: 10 (0.75 - 0.25) = 5;
    // t = 1.5: 10 (1.6875 - 0.84375) = 8.4375.
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_NEAR(c.Evaluate(0.5f), 1.5625f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.0f), 5.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.5f), 8.4375f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 10);
}

TEST(AnimationCurve, ThreeKeysWithRewrittenValuesKeepTimesAndTangents) {
    // Keys at times 0, 2, 3 with tangents out 2 / in 0 out -1 / in 1, as a jump curve is authored; their
    // values are written before use.
    AnimationCurve c({{0, 0, 0, 2}, {2, 0, 0, -1}, {3, 0, 1, 0}});
    // Before the rewrite, t = 1 (span 2, s = 0.5): 0.5*0 + 0.125*2*2 + 0.5*0 - 0.125*2*0 = 0.5.
    EXPECT_NEAR(c.Evaluate(1), 0.5f, 1e-5f);
    ASSERT_TRUE(c.SetKeyValue(0, 1));
    ASSERT_TRUE(c.SetKeyValue(1, 3));
    ASSERT_TRUE(c.SetKeyValue(2, 2));
    EXPECT_FALSE(c.SetKeyValue(3, 9));
    EXPECT_EQ(c.keys()[1], (Keyframe{2, 3, 0, -1}));
    // t = 0.5 (span 2, s = 0.25): 0.84375*1 + 0.140625*2*2 + 0.15625*3 - 0.046875*2*0
    //   = 0.84375 + 0.5625 + 0.46875 = 1.875.
    EXPECT_NEAR(c.Evaluate(0.5f), 1.875f, 1e-5f);
    // t = 1 (s = 0.5): 0.5*1 + 0.125*2*2 + 0.5*3 - 0.125*2*0 = 0.5 + 0.5 + 1.5 = 2.5.
    EXPECT_NEAR(c.Evaluate(1), 2.5f, 1e-5f);
    // t = 2.5 (span 1, s = 0.5): 0.5*3 + 0.125*1*(-1) + 0.5*2 - 0.125*1*1 = 1.5 - 0.125 + 1 - 0.125 = 2.25.
    EXPECT_NEAR(c.Evaluate(2.5f), 2.25f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 2);
}

TEST(AnimationCurve, NamedEasingsFollowTheirFormulas) {
    // Out-back: 1 + 2.70158 (s - 1)^3 + 1.70158 (s - 1)^2; in-sine: 1 - cos(s pi / 2).
    AnimationCurve back = AnimationCurve::OutBack();
    AnimationCurve sine = AnimationCurve::InSine();
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f, 0.8f, 0.95f}) {
        float u = s - 1;
        EXPECT_NEAR(back.Evaluate(s), 1 + 2.70158f * u * u * u + 1.70158f * u * u, 0.01f) << "s = " << s;
        EXPECT_NEAR(sine.Evaluate(s), 1 - std::cos(s * 1.5707963f), 0.011f) << "s = " << s;
    }
    EXPECT_FLOAT_EQ(back.Evaluate(0.58f), 1.1f);
    EXPECT_FLOAT_EQ(back.Evaluate(1), 1);
    // Scaled to other ends: 10% of the span past the end value.
    AnimationCurve wide = AnimationCurve::OutBack(2, 10, 4, 20);
    EXPECT_NEAR(wide.Evaluate(2 + 0.58f * 2), 21.0f, 1e-4f);
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve c;
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1); // a key already sits at t = 1
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    // Moving key 0 past the others re-sorts it; moving onto another key's time is refused.
    EXPECT_EQ(c.MoveKey(0, {3, 30, 0, 0}), 2);
    EXPECT_EQ(c.keys()[0].time, 1);
    EXPECT_EQ(c.MoveKey(0, {2, 5, 0, 0}), -1);
    EXPECT_FLOAT_EQ(c.keys()[0].value, 10);
    EXPECT_EQ(c.MoveKey(5, {9, 9, 0, 0}), -1);
}

namespace {
DataNode Node(const std::string& text) {
    auto j = Json::Parse(text);
    EXPECT_TRUE(j.has_value()) << text;
    return DataNode(j ? *j : Json(), "data/test.json", "curve");
}
} // namespace

TEST(AnimationCurve, ReadsShapesAndKeysFromData) {
    AnimationCurve line =
        AnimationCurve::FromData(Node(R"({"shape": "linear", "start": [0, 2], "end": [4, 10]})"));
    EXPECT_NEAR(line.Evaluate(1), 4, 1e-5f);
    AnimationCurve unit = AnimationCurve::FromData(Node(R"({"shape": "easeInOut"})"));
    EXPECT_NEAR(unit.Evaluate(0.5f), 0.5f, 1e-5f);
    AnimationCurve keys = AnimationCurve::FromData(
        Node(R"({"keys": [[0, 1, 0, 2], {"time": 2, "value": 3, "outTangent": -1}, [3, 2, 1, 0]]})"));
    EXPECT_NEAR(keys.Evaluate(2.5f), 2.25f, 1e-5f);
    AnimationCurve bare = AnimationCurve::FromData(Node(R"([[0, 5]])"));
    EXPECT_FLOAT_EQ(bare.Evaluate(10), 5);
}

TEST(AnimationCurve, FaultyCurveDataNamesTheField) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"shape": "bounce"})", "field 'curve.shape': unknown shape 'bounce'"},
        {R"({"keys": []})", "field 'curve.keys': expected at least one key"},
        {R"({"keys": [[0, 1], [0, 2]]})", "field 'curve.keys[1]': key times must increase"},
        {R"({"keys": [[0, 1, 2]]})", "field 'curve.keys[0]': expected a key"},
        {R"({"keys": [{"time": 0, "valu": 1}]})", "field 'curve.keys[0]': unknown field 'valu'"},
        {R"({"shape": "linear", "start": [1, 0], "end": [1, 1]})", "the end time must be later"},
        {R"({"frames": 3})", "needs 'shape' or 'keys'"},
        {R"(7)", "field 'curve': expected a curve"},
        // A tiny length and a large jump: the slope is past the float range, the curve would read NaN.
        {R"({"shape": "linear", "end": [1e-30, 1e30]})", "field 'curve': the curve's slope is out of range"},
        {R"({"shape": "outBack", "end": [1e-9, 3e38]})", "field 'curve': the curve's"},
        {R"({"keys": [[0, 3e38, 0, 3e38], [1, 3e38, 3e38, 0]]})", "field 'curve': the curve's values"},
    };
    for (const Case& k : cases) {
        const std::string m = DataErrorOf([&] { AnimationCurve::FromData(Node(k.text)); });
        EXPECT_FALSE(m.empty()) << "no error for " << k.text;
        EXPECT_NE(m.find("data/test.json"), std::string::npos) << m;
        EXPECT_NE(m.find(k.expected), std::string::npos) << m;
    }
}

TEST(AnimationCurve, NaNAndInfiniteTimesReadTheEnds) {
    AnimationCurve c({{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}});
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(c.Evaluate(-kInf), 1);
    EXPECT_EQ(c.Evaluate(kInf), 3);
}

/*
 * Checks the easing curves first by rules that hold for whole groups, then by known values. The
 * loops walk the Ease enum by number, so they depend on InOutBounce being its last entry and, from
 * InSine on, on each family being listed as In, Out, InOut.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Ease.h"

using namespace Engine;

namespace {

// A curve added after InOutBounce would be left out of the loops until this names the new last
// entry.
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        SCOPED_TRACE(i);
        // The ends are compared exactly, not within a tolerance, so that an eased value lands on
        // its target without a rounding error.
        EXPECT_EQ(EaseValue(EaseAt(i), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(EaseAt(i), 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(EaseAt(i), -0.5f), 0.0f) << "progress before the start clamps";
        EXPECT_EQ(EaseValue(EaseAt(i), 1.5f), 1.0f) << "progress past the end clamps";
    }
}

TEST(EaseTest, OutMirrorsInAndInOutIsHalfwayAtTheMiddle) {
    for (int in = static_cast<int>(Ease::InSine); in < EASE_COUNT; in += 3) {
        SCOPED_TRACE(in);
        const Ease inEase = EaseAt(in), outEase = EaseAt(in + 1), inOutEase = EaseAt(in + 2);
        for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
            // For the quadratic family at 0.25, Out is 1 - 0.75 * 0.75 = 0.4375. InOut gives 0.125
            // there and 0.875 at 0.75, which add up to 1.
            EXPECT_NEAR(EaseValue(outEase, t), 1.0f - EaseValue(inEase, 1.0f - t), 1e-5f);
            EXPECT_NEAR(EaseValue(inOutEase, t) + EaseValue(inOutEase, 1.0f - t), 1.0f, 1e-5f);
        }
        EXPECT_NEAR(EaseValue(inOutEase, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(EaseTest, CurvesHaveTheirStandardValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the usual formulas: OutQuint is 1 - 0.5^5 = 0.96875, InExpo is 2^-5 =
    // 0.03125, and InBounce is 1 - 0.765625, the mirror of OutBounce.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackOvershootsByAboutATenthAndFollowsItsOvershootSetting) {
    float lowest = 1.0f, highest = 0.0f;
    // Both ends are left out, since they are fixed at 0 and 1 and the extremes lie between them.
    for (int i = 1; i < 1000; ++i) {
        const float t = i / 1000.0f;
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
        highest = std::max(highest, EaseValue(Ease::OutBack, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_NEAR(highest, 1.1f, 0.005f);
    // Without overshoot the Back curve is a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.4f, 0.0f), EaseValue(Ease::InCubic, 0.4f), 1e-6f);
}

TEST(EaseTest, BounceNeverLeavesTheRange) {
    for (Ease ease : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce})
        for (int i = 0; i <= 200; ++i) {
            // Touching 0 and 1 is allowed, and the margin of 1e-6 only absorbs float rounding.
            const float v = EaseValue(ease, i / 200.0f);
            EXPECT_GE(v, -1e-6f);
            EXPECT_LE(v, 1.0f + 1e-6f);
        }
}

} // namespace

/*
 * Lets tween tests count time in whole frames, six to 0.1 s, and compare vectors part by part
 * within a tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/anim/TweenManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

// A clean frame loop and tween pool per test, stepped at 60 frames a second.
class TweenFixture : public ::testing::Test {
  protected:
    static constexpr double STEP = 1.0 / 60;

    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs on both sides of a test, so no tween left by one can call back into locals that are
    // gone.
    static void Reset() {
        Engine::TweenManager::KillAll();
        Engine::FrameLoop::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::FrameLoop::Step(STEP);
    }
};

inline void ExpectNear(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

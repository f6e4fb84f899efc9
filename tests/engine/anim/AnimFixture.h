#pragma once
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"

// A clean frame loop per test, resources read from the animation fixtures (whose rigs name
// sprites that are not there, so warnings are off), and frames of a quarter second so that
// times add up exactly.
class AnimFixture : public ::testing::Test {
protected:
    static constexpr double STEP = 0.25;

    void SetUp() override {
        Reset();
        Engine::Log::SetEnabled(false);
        Engine::RegisterAnimTypes();
        Engine::Resources::SetRoot(PURRVALE_TEST_DATA_DIR "/anim");
        Engine::Random::Seed(1);
    }
    void TearDown() override {
        Reset();
        Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
        Engine::Log::SetEnabled(true);
    }
    static void Reset() {
        Engine::TweenManager::KillAll();
        Engine::FrameLoop::Reset();
    }
    static void Frames(int n, double step = STEP) {
        for (int i = 0; i < n; ++i) Engine::FrameLoop::Step(step);
    }
};

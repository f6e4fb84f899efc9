#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
        for (int i = 0; i < n; ++i)
            Engine::FrameLoop::Step(step);
    }
};

// The resource paths of every built asset whose file name ends in `extension`, so a test can
// load each shipped rig or effect.
inline std::vector<std::string> ShippedResources(std::string_view extension) {
    std::vector<std::string> paths;
    const std::filesystem::path root = PURRVALE_ASSETS_DIR;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        if (relative.ends_with(extension))
            paths.push_back(relative.substr(0, relative.size() - extension.size()));
    }
    return paths;
}

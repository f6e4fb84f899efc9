#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UiTesting {

// Rectangles compared to a hundredth of a unit.
inline testing::AssertionResult RectNear(const Engine::RectF& actual, const Engine::RectF& expected) {
    auto off = [](float a, float b) { return std::abs(a - b) > 0.01f; };
    if (off(actual.X, expected.X) || off(actual.Y, expected.Y) || off(actual.W, expected.W) ||
        off(actual.H, expected.H))
        return testing::AssertionFailure() << "got (" << actual.X << ", " << actual.Y << ", " << actual.W
                                           << ", " << actual.H << "), expected (" << expected.X << ", "
                                           << expected.Y << ", " << expected.W << ", " << expected.H << ")";
    return testing::AssertionSuccess();
}

// Drawn pixels compared channel by channel, within `tolerance` of rounding.
inline testing::AssertionResult Near(Engine::Rgba8 actual, Engine::Rgba8 expected, int tolerance = 3) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.R, expected.R) || off(actual.G, expected.G) || off(actual.B, expected.B))
        return testing::AssertionFailure() << "got (" << int(actual.R) << ", " << int(actual.G) << ", "
                                           << int(actual.B) << "), expected (" << int(expected.R) << ", "
                                           << int(expected.G) << ", " << int(expected.B) << ")";
    return testing::AssertionSuccess();
}

// A clean engine with a screen of the reference size (1080 × 1920, so one canvas unit is one
// pixel) and helpers that build UI trees in code.
class UiTest : public testing::Test {
  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        Engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Engine::FrameLoop::Reset();
        Engine::Screen::SetSize(Engine::Screen::DEFAULT_WIDTH, Engine::Screen::DEFAULT_HEIGHT);
    }

    static Engine::Canvas* MakeCanvas(const std::string& name = "Canvas", float match = 0) {
        Engine::Canvas* canvas = Engine::Node::Create(name)->AddComponent<Engine::Canvas>();
        canvas->SetMatchWidthOrHeight(match);
        return canvas;
    }

    // A rectangle of `size` with centred anchors and pivot, at `position` from the parent's centre.
    static Engine::RectTransform* MakeRect(Engine::Node* parent, const std::string& name, Engine::Vec2 size,
                                           Engine::Vec2 position = {}) {
        auto* rect = Engine::Node::Create(name, parent)->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    template <class T>
    static T* MakeRectWith(Engine::Node* parent, const std::string& name, Engine::Vec2 size,
                           Engine::Vec2 position = {}) {
        return MakeRect(parent, name, size, position)->GetNode()->template AddComponent<T>();
    }

    // One frame, so the canvases lay out, the pointer events run and the UI draws.
    static void Step() { Engine::FrameLoop::Step(1.0 / 60); }
};

// The same on a 270 × 480 headless screen (a quarter of the reference: one pixel is four
// canvas units) that the render pipeline draws into, so tests can read what was drawn.
class DrawnUiTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Device = Engine::RenderDevice::CreateHeadless(270, 480);
        ASSERT_TRUE(Device);
        Engine::RenderPipeline::Install(*Device);
    }
    void TearDown() override {
        Engine::RenderPipeline::Uninstall();
        UiTest::TearDown();
        Device.reset();
    }

    // Steps one frame and reads back what it drew.
    Engine::FramePixels Frame() {
        Step();
        Engine::FramePixels pixels;
        EXPECT_TRUE(Device->ReadPixels(pixels));
        return pixels;
    }

    std::unique_ptr<Engine::RenderDevice> Device;
};

} // namespace UiTesting

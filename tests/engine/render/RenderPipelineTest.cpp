/*
 * Checks the order in which registered passes draw into a frame, how passes are removed, and how
 * the finished frame is saved as a PNG. Tests register through Add, which records the token for
 * TearDown, then call Frame to step the loop, run the passes and read the pixels. Screenshots are
 * taken either at once from the device or by a request that the next frame fulfils.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

class RenderPipelineTest : public RenderTest {
  protected:
    // Passes capture locals of the test by reference, so none may stay registered after it. Some
    // tests have already removed a pass whose token is still listed, so RemovePass has to accept a
    // token that is gone.
    void TearDown() override {
        for (auto token : m_tokens)
            RenderPipeline::RemovePass(token);
        RenderTest::TearDown();
    }
    RenderPipeline::PassToken Add(int order, RenderPipeline::Pass pass) {
        m_tokens.push_back(RenderPipeline::AddPass(order, std::move(pass)));
        return m_tokens.back();
    }
    // A pass that fills the frame's left half in a colour.
    RenderPipeline::PassToken AddFill(int order, Color colour) {
        return Add(order, [colour](RenderDevice& d) { d.FillRect({0, 0, WIDTH / 2.0f, HEIGHT}, colour); });
    }
    void AddCentreSprite() {
        Node::Create("S")->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(Texture::FromSurface(SolidSurface(300, 1000, GREEN))));
    }

  private:
    std::vector<RenderPipeline::PassToken> m_tokens;
};

TEST_F(RenderPipelineTest, UiPassDrawsOverTheWorldAndEarlierPassesUnderIt) {
    AddCentreSprite(); // covers the whole frame
    AddFill(RenderPipeline::UI_ORDER, Color::Hex(0xFF0000));
    AddFill(RenderPipeline::WORLD_ORDER - 1, Color::Hex(0x0000FF));
    const FramePixels p = Frame();
    // The blue fill was added last but has the lowest order, so it is painted first, and red, with
    // the highest, ends on top.
    EXPECT_TRUE(Near(p.At(50, 200), RED));
    EXPECT_TRUE(Near(p.At(150, 200), GREEN)) << "the early pass is hidden under the world";
}

TEST_F(RenderPipelineTest, EqualOrdersRunInTheOrderAddedAndRemovedPassesStop) {
    std::vector<std::string> ran;
    Add(RenderPipeline::UI_ORDER, [&ran](RenderDevice&) { ran.push_back("first canvas"); });
    auto second = Add(RenderPipeline::UI_ORDER, [&ran](RenderDevice&) { ran.push_back("second canvas"); });
    // Added last but one order lower, so it runs first. The two passes of equal order keep the
    // sequence of their Add calls.
    Add(RenderPipeline::UI_ORDER - 1, [&ran](RenderDevice&) { ran.push_back("before"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "first canvas", "second canvas"}));
    ran.clear();
    RenderPipeline::RemovePass(second);
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "first canvas"}));
}

TEST_F(RenderPipelineTest, PassMayRemoveItselfWhileTheFrameIsDrawn) {
    int runs = 0, later = 0;
    // Declared before the lambda, which captures it by reference and reads the token only once a
    // frame runs. The pass behind it must still run in the frame of the removal, so its count of 2
    // catches a neighbour being skipped.
    RenderPipeline::PassToken self = 0;
    self = Add(RenderPipeline::UI_ORDER, [&](RenderDevice&) {
        ++runs;
        RenderPipeline::RemovePass(self);
    });
    Add(RenderPipeline::UI_ORDER, [&](RenderDevice&) { ++later; });
    Frame();
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(later, 2);
}

TEST_F(RenderPipelineTest, NothingIsDrawnWithoutADevice) {
    int runs = 0;
    Add(RenderPipeline::UI_ORDER, [&runs](RenderDevice&) { ++runs; });
    // TearDown uninstalls once more, so a second Uninstall must do no harm.
    RenderPipeline::Uninstall();
    EXPECT_EQ(RenderPipeline::Device(), nullptr);
    FrameLoop::Step(1.0 / 60);
    RenderPipeline::RenderFrame();
    EXPECT_EQ(runs, 0);
}

TEST_F(RenderPipelineTest, ScreenshotSavesTheFrameAsAReadablePng) {
    AddCentreSprite();
    AddFill(RenderPipeline::UI_ORDER, Color::Hex(0xFF0000));
    Frame();
    // The test doesn't create the shots folder, so Save has to.
    const auto file = Scratch.Path() / "shots" / "now.png";
    ASSERT_TRUE(Screenshot::Save(*Device, file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, WIDTH);
    EXPECT_EQ(rgba->h, HEIGHT);
    auto pixel = [rgba](int x, int y) {
        // Rows are stepped by pitch because they may be padded. RGBA32 puts the bytes in R, G, B,
        // A order on any platform.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(pixel(50, 200), RED));
    EXPECT_TRUE(Near(pixel(150, 200), GREEN));
    SDL_FreeSurface(rgba);
}

TEST_F(RenderPipelineTest, RequestedScreenshotIsTakenFromTheNextFrame) {
    const auto file = Scratch.Path() / "next.png";
    std::vector<bool> results;
    Screenshot::Request(file, [&results](bool saved) { results.push_back(saved); });
    EXPECT_TRUE(Screenshot::Pending());
    EXPECT_FALSE(std::filesystem::exists(file));
    Frame();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(Screenshot::Pending());
    EXPECT_TRUE(std::filesystem::exists(file));
    Frame();
    EXPECT_EQ(results.size(), 1u) << "one request, one capture";
}

TEST_F(RenderPipelineTest, UnwritableScreenshotReportsFailure) {
    // A plain file used as a folder makes the write fail whatever the user's permissions are.
    const auto blocker = Scratch.Write("file", "not a folder");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Screenshot::Save(*Device, blocker / "shot.png"));
    // Starts as true, so a false result also proves that the callback ran.
    bool result = true;
    Screenshot::Request(blocker / "later.png", [&result](bool saved) { result = saved; });
    Frame();
    EXPECT_FALSE(result);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the screenshot"), std::string::npos);
}

} // namespace

#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/FrameLoop.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/base/TempFolder.h"

namespace RenderTesting {

// In these five opaque colours each channel is 0 or 255, so Near's default tolerance cannot
// mistake one for another.
inline constexpr Engine::Rgba8 RED{255, 0, 0, 255};
inline constexpr Engine::Rgba8 GREEN{0, 255, 0, 255};
inline constexpr Engine::Rgba8 BLUE{0, 0, 255, 255};
inline constexpr Engine::Rgba8 WHITE{255, 255, 255, 255};
inline constexpr Engine::Rgba8 BLACK{0, 0, 0, 255};

// Channels within `tolerance`, for blends and filtered edges.
inline testing::AssertionResult Near(Engine::Rgba8 actual, Engine::Rgba8 expected, int tolerance = 3) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.R, expected.R) || off(actual.G, expected.G) || off(actual.B, expected.B) ||
        off(actual.A, expected.A))
        return testing::AssertionFailure()
               << "got (" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B) << ", "
               << int(actual.A) << "), expected (" << int(expected.R) << ", " << int(expected.G) << ", "
               << int(expected.B) << ", " << int(expected.A) << ")";
    return testing::AssertionSuccess();
}

// An RGBA surface split into quadrants: top-left, top-right, bottom-left, bottom-right.
inline SDL_Surface* QuadrantSurface(int w, int h, std::array<Engine::Rgba8, 4> colours) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect parts[4] = {{0, 0, w / 2, h / 2},
                               {w / 2, 0, w - w / 2, h / 2},
                               {0, h / 2, w / 2, h - h / 2},
                               {w / 2, h / 2, w - w / 2, h - h / 2}};
    for (int i = 0; i < 4; ++i)
        SDL_FillRect(s, &parts[i],
                     SDL_MapRGBA(s->format, colours[i].R, colours[i].G, colours[i].B, colours[i].A));
    return s;
}

inline SDL_Surface* SolidSurface(int w, int h, Engine::Rgba8 c) {
    return QuadrantSurface(w, h, {c, c, c, c});
}

// A temporary folder removed at the end of the test, which also takes images.
class ScratchFolder : public TestSupport::TempFolder {
  public:
    // Writes the surface as a PNG (and frees it); returns the file.
    std::filesystem::path Png(const std::string& name, SDL_Surface* surface) const {
        const std::filesystem::path file = Path() / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return file;
    }
};

// A headless device of a small portrait size installed as the frame's renderer. With the
// default camera (size 5 at the origin) one world unit is 40 pixels and the world origin is
// at pixel (100, 200).
class RenderTest : public ::testing::Test {
  public:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 400;

  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        Device = Engine::RenderDevice::CreateHeadless(WIDTH, HEIGHT);
        // A failure here leaves SetUp before the null device is used, and GoogleTest then skips
        // the test body.
        ASSERT_TRUE(Device);
        Engine::RenderPipeline::Install(*Device);
        Engine::RegisterRenderTypes();
        Engine::Resources::SetRoot(Scratch.Path());
    }
    void TearDown() override {
        // The pipeline was given a reference to a device that this fixture owns, so it lets go
        // first and the device is destroyed last.
        Engine::RenderPipeline::Uninstall();
        Engine::FrameLoop::Reset();
        // The scratch folder disappears with the fixture, so the root goes back to the real
        // assets.
        Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
        Engine::TextureCache::Clear();
        Device.reset();
    }

    // Steps one frame and reads back what it drew.
    Engine::FramePixels Frame() {
        // Stepping the loop is what makes the installed pipeline draw, so it has to come before
        // the pixels are read.
        Engine::FrameLoop::Step(1.0 / 60);
        Engine::FramePixels pixels;
        EXPECT_TRUE(Device->ReadPixels(pixels));
        return pixels;
    }

    ScratchFolder Scratch;
    std::unique_ptr<Engine::RenderDevice> Device;
};

} // namespace RenderTesting

/*
 * Runs the application headless with a scene of one node and checks the PNG screenshots it leaves
 * behind. The camera's background colour follows the clock, so one pixel read back from each file
 * tells whether the frame came from before or after the switch. The files go into the fixture's
 * temporary folder, and the frame loop is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen;
using namespace Engine;

namespace {

class RunRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }
    TestSupport::TempFolder folder;
};

// The camera's background turns from blue to red at 0.5 s, so each capture shows which
// frame it was taken from.
struct BackgroundSwitch : Behaviour {
    void Update() override {
        // A time added up from steps of 0.1 can land a rounding error below 0.5; the small margin
        // makes that frame count as red too.
        GetNode()->GetComponent<Camera>()->BackgroundColor =
            Time::UnscaledTime() < 0.5 - 1e-9 ? Color::Hex(0x0000FF) : Color::Hex(0xFF0000);
    }
};

// The colour and size of a PNG's top-left pixel's image.
struct Shot {
    int Width = 0, Height = 0;
    std::uint8_t R = 0, G = 0, B = 0;
};

// An image that does not load gives the default Shot of 0 by 0, so the size checks fail without
// reading a null surface.
Shot ReadShot(const std::filesystem::path& file) {
    Shot shot;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return shot;
    // RGBA32 fixes the byte order in memory, so p[0], p[1] and p[2] are red, green and blue
    // however the PNG was stored.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels);
    // The pixels belong to the surface, so they are copied out before it is freed.
    shot = {rgba->w, rgba->h, p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return shot;
}

TEST_F(RunRendererTest, HeadlessScreenshotsAreTheFramesAtTheirTimes) {
    CommandLineOptions options;
    options.Headless = true;
    options.Dt = 0.1;
    options.Seconds = 1;
    options.DataDir = folder.Path() / "data";
    // Both times are whole steps of Dt, two and five, and fall inside the one second run. The test
    // does not create "shots" itself.
    options.Screenshots = {{(folder.Path() / "early.png").string(), 0.2},
                           {(folder.Path() / "shots/late.png").string(), 0.5}};
    Application app(options);
    app.AddStartupStep("scene", [](Application&, std::string&) {
        Node* camera = Node::Create("Camera");
        camera->AddComponent<Camera>();
        camera->AddComponent<BackgroundSwitch>();
        return true;
    });
    ASSERT_EQ(app.Run(), ExitCode::OK) << app.Error();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);

    const Shot early = ReadShot(folder.Path() / "early.png");
    EXPECT_EQ(early.Width, 540);
    EXPECT_EQ(early.Height, 960);
    EXPECT_EQ(early.B, 255) << "taken before the switch";
    const Shot late = ReadShot(folder.Path() / "shots/late.png");
    EXPECT_EQ(late.R, 255) << "taken from the frame at 0.5 s";
    EXPECT_EQ(late.B, 0);
}

} // namespace

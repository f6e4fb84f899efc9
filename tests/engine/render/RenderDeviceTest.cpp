/*
 * Draws quads, clips, sliced and partly filled images on a headless device and compares chosen
 * pixels of the frame with expected colours. A test begins a frame, draws, then calls Read and
 * probes the result with Near, whose tolerance of 3 per channel absorbs rounding. SquareQuad gives
 * its shape in y-up units that Y_UP turns to the screen, while clips, FillRect and probes use
 * screen pixels with y down.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

// Local units are pixels with y up, so a quad's top edge is at Rect.Y + Rect.H.
const Affine2 Y_UP{1, 0, 0, -1, 0, RenderTest::HEIGHT};

// A quad covering screen pixels x 50…150, y 50…150.
Quad SquareQuad(const Texture* image = nullptr, Color tint = Color::White()) {
    Quad q;
    q.Image = image;
    q.ToScreen = Y_UP;
    // Local y runs from 250 to 350 and Y_UP maps y to 400 - y, so the quad lands on screen rows
    // 50…150. Lowering Rect.Y moves it down the screen.
    q.Rect = {50, RenderTest::HEIGHT - 150, 100, 100};
    q.Tint = tint;
    return q;
}

class RenderDeviceTest : public RenderTest {
  protected:
    // EXPECT is used because the ASSERT macros can't stand in a function that returns a value.
    // After a failed read the test is marked failed but still runs on.
    FramePixels Read() {
        FramePixels pixels;
        EXPECT_TRUE(Device->ReadPixels(pixels));
        return pixels;
    }
    std::shared_ptr<Texture> Quadrants() {
        return Texture::FromSurface(QuadrantSurface(40, 40, {RED, GREEN, BLUE, WHITE}));
    }
};

TEST_F(RenderDeviceTest, HeadlessFrameHasTheAskedSizeAndTheBackground) {
    Device->BeginFrame(Color::Hex(0x204080));
    const FramePixels pixels = Read();
    ASSERT_EQ(pixels.Width, WIDTH);
    ASSERT_EQ(pixels.Height, HEIGHT);
    EXPECT_TRUE(Near(pixels.At(0, 0), {0x20, 0x40, 0x80, 255}));
    EXPECT_TRUE(Near(pixels.At(WIDTH - 1, HEIGHT - 1), {0x20, 0x40, 0x80, 255}));

    auto fallback = RenderDevice::CreateHeadless(0, -5);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->Width(), RenderDevice::HEADLESS_WIDTH);
    EXPECT_EQ(fallback->Height(), RenderDevice::HEADLESS_HEIGHT);
}

TEST_F(RenderDeviceTest, SolidQuadCoversExactlyItsRectangle) {
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(SquareQuad(nullptr, Color::Hex(0x00FF00)));
    const FramePixels p = Read();
    // The probes hug the edges at 50 and 150 from both sides: an edge that is 3 px off fails,
    // while one pixel of rounding passes.
    EXPECT_TRUE(Near(p.At(51, 51), GREEN));
    EXPECT_TRUE(Near(p.At(148, 148), GREEN));
    EXPECT_TRUE(Near(p.At(48, 100), BLACK));
    EXPECT_TRUE(Near(p.At(152, 100), BLACK));
    EXPECT_TRUE(Near(p.At(100, 48), BLACK));
    EXPECT_TRUE(Near(p.At(100, 152), BLACK));
}

// The colours are those expected at each screen position after the flip, not those at that place
// in the image. Name becomes the test's suffix, so it must be unique and free of spaces.
struct FlipCase {
    std::string Name;
    bool FlipX, FlipY;
    Rgba8 TopLeft, TopRight, BottomLeft, BottomRight;
};

class RenderDeviceFlipTest : public RenderDeviceTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(RenderDeviceFlipTest, ImageShowsUprightAndFlipsMirrorIt) {
    const FlipCase c = GetParam();
    auto image = Quadrants();
    Quad q = SquareQuad(image.get());
    q.FlipX = c.FlipX;
    q.FlipY = c.FlipY;
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(q);
    const FramePixels p = Read();
    // The 40 px image is stretched to 100 px, so each colour fills 50 × 50 pixels. Probing their
    // centres stays 25 px away from the seams, where filtering may mix neighbours.
    EXPECT_TRUE(Near(p.At(75, 75), c.TopLeft));
    EXPECT_TRUE(Near(p.At(125, 75), c.TopRight));
    EXPECT_TRUE(Near(p.At(75, 125), c.BottomLeft));
    EXPECT_TRUE(Near(p.At(125, 125), c.BottomRight));
}

// FlipX swaps the columns and FlipY the rows, so both together are a half turn that brings white
// to the top left.
INSTANTIATE_TEST_SUITE_P(Flips, RenderDeviceFlipTest,
                         testing::Values(FlipCase{"Upright", false, false, RED, GREEN, BLUE, WHITE},
                                         FlipCase{"FlipX", true, false, GREEN, RED, WHITE, BLUE},
                                         FlipCase{"FlipY", false, true, BLUE, WHITE, RED, GREEN},
                                         FlipCase{"FlipBoth", true, true, WHITE, BLUE, GREEN, RED}),
                         [](const testing::TestParamInfo<FlipCase>& info) { return info.param.Name; });

TEST_F(RenderDeviceTest, RegionDrawsOnlyThatPartOfTheTexture) {
    auto image = Quadrants();
    Quad q = SquareQuad(image.get());
    q.Region = {20, 0, 20, 20}; // the top-right quadrant
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(q);
    const FramePixels p = Read();
    // The corner probes lie 5 px inside the quad, which is one texel at this fivefold stretch.
    // Sampling well past the region would let in red from the left or blue and white from below.
    for (auto [x, y] : {std::pair{55, 55}, {145, 55}, {55, 145}, {145, 145}, {100, 100}})
        EXPECT_TRUE(Near(p.At(x, y), GREEN)) << x << "," << y;
}

TEST_F(RenderDeviceTest, TintMultipliesTheImageAndItsAlphaBlendsOverTheFrame) {
    auto white = Texture::FromSurface(SolidSurface(8, 8, WHITE));
    auto halfClear = Texture::FromSurface(SolidSurface(8, 8, {255, 255, 255, 128}));
    Device->BeginFrame(Color::Hex(0x0000FF));
    Device->DrawQuad(SquareQuad(white.get(), {1, 0.5f, 0, 1}));
    Quad faded = SquareQuad(white.get(), {1, 0, 0, 0.5f});
    faded.Rect.X += 100; // x 150…250, clipped by the frame edge at 200
    Device->DrawQuad(faded);
    Quad texelAlpha = SquareQuad(halfClear.get(), {0, 1, 0, 1});
    texelAlpha.Rect.Y -= 150; // y 200…300
    Device->DrawQuad(texelAlpha);
    const FramePixels p = Read();
    // The opaque tint replaces the blue: white × (1, 0.5, 0) is (255, 128, 0). In the other two,
    // half the colour mixes with half the blue, once through the tint's alpha and once through the
    // texel's 128 / 255.
    EXPECT_TRUE(Near(p.At(100, 100), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(p.At(175, 100), {128, 0, 127, 255}));
    EXPECT_TRUE(Near(p.At(100, 250), {0, 128, 127, 255}));
}

TEST_F(RenderDeviceTest, FullyTransparentTintDrawsNothing) {
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(SquareQuad(nullptr, Color::Clear()));
    EXPECT_TRUE(Near(Read().At(100, 100), BLACK));
}

TEST_F(RenderDeviceTest, AffineTransformRotatesAndScalesTheQuad) {
    // A 40 × 10 bar around the origin, scaled by 2 and turned a quarter: 20 px wide, 80 px tall.
    Quad q;
    // Factors apply from right to left: scale, turn, move to (100, 200), then flip y. The bar then
    // covers x 90…110, y 160…240 on screen. Without the turn it would cover x 60…140, y 190…210
    // and miss the probe at (100, 162).
    q.ToScreen = Y_UP * Affine2::Compose({100, 200, 0}, 90, {2, 2, 1});
    q.Rect = {-20, -5, 40, 10};
    q.Tint = Color::Hex(0xFF0000);
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(q);
    const FramePixels p = Read();
    EXPECT_TRUE(Near(p.At(100, 162), RED));
    EXPECT_TRUE(Near(p.At(100, 238), RED));
    EXPECT_TRUE(Near(p.At(92, 200), RED));
    EXPECT_TRUE(Near(p.At(100, 155), BLACK));
    EXPECT_TRUE(Near(p.At(115, 200), BLACK));
}

TEST_F(RenderDeviceTest, ClipsNestByIntersectionAndPopRestoresTheOuterOne) {
    Device->BeginFrame(Color::Black());
    // Clips are in screen pixels, y down. The two squares 0…100 and 50…150 leave 50…100 to draw
    // in, yet the depth still counts both pushes.
    Device->PushClip({0, 0, 100, 100});
    Device->PushClip({50, 50, 100, 100});
    EXPECT_EQ(Device->ClipDepth(), 2);
    Device->FillRect({0, 0, WIDTH, HEIGHT}, Color::Hex(0x00FF00));
    Device->PopClip();
    Device->DrawQuad(SquareQuad(nullptr, Color::Hex(0x0000FF))); // x 50…150 meets the outer clip
    Device->PopClip();
    Device->FillRect({0, 300, WIDTH, 100}, Color::Hex(0xFF0000));
    const FramePixels p = Read();
    EXPECT_TRUE(Near(p.At(25, 25), BLACK));
    EXPECT_TRUE(Near(p.At(75, 75), BLUE));
    EXPECT_TRUE(Near(p.At(75, 125), BLACK)) << "the quad is outside the outer clip there";
    EXPECT_TRUE(Near(p.At(125, 75), BLACK)) << "the inner fill stops at the outer clip";
    EXPECT_TRUE(Near(p.At(100, 350), RED)) << "no clip after the last pop";
}

TEST_F(RenderDeviceTest, ClipsThatDoNotMeetDrawNothing) {
    Device->BeginFrame(Color::Black());
    Device->PushClip({0, 0, 40, 40});
    // The squares share no pixel, so the intersection is empty. That must block all drawing and
    // not be mistaken for having no clip. The probes lie in the first square, in the second and
    // outside both.
    Device->PushClip({100, 100, 40, 40});
    Device->FillRect({0, 0, WIDTH, HEIGHT}, Color::Hex(0x00FF00));
    Device->DrawQuad(SquareQuad(nullptr, Color::Hex(0x00FF00)));
    const FramePixels p = Read();
    for (auto [x, y] : {std::pair{20, 20}, {120, 120}, {100, 300}})
        EXPECT_TRUE(Near(p.At(x, y), BLACK)) << x << "," << y;
}

TEST_F(RenderDeviceTest, UnbalancedPopIsRefusedAndTheFrameDropsLeftOverClips) {
    Device->BeginFrame(Color::Black());
    testing::internal::CaptureStderr();
    Device->PopClip();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("PopClip"), std::string::npos);
    Device->PushClip({0, 0, 10, 10});
    // The 10 px clip is still pushed here. If BeginFrame kept it, the fill would end at 10 px and
    // the probe at (100, 100) would stay black.
    Device->BeginFrame(Color::Black());
    EXPECT_EQ(Device->ClipDepth(), 0);
    Device->FillRect({0, 0, WIDTH, HEIGHT}, Color::Hex(0xFF0000));
    EXPECT_TRUE(Near(Read().At(100, 100), RED));
}

TEST_F(RenderDeviceTest, SlicedDrawKeepsTheBorderAndStretchesTheMiddle) {
    // 30 × 30: a 10 px red frame around a green middle, drawn 100 × 100.
    SDL_Surface* s = SolidSurface(30, 30, RED);
    const SDL_Rect middle{10, 10, 10, 10};
    SDL_FillRect(s, &middle, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    auto framed = Texture::FromSurface(s);
    Device->BeginFrame(Color::Black());
    // The 10 px borders keep their size at a scale of 1, so red ends at 60 and green runs from 60
    // to 140. A plain stretch from 30 to 100 px would start the green near 83, which is why (65,
    // 65) tells the two apart.
    Device->DrawSliced(SquareQuad(framed.get()), {10, 10, 10, 10}, 1);
    const FramePixels p = Read();
    EXPECT_TRUE(Near(p.At(55, 55), RED));
    EXPECT_TRUE(Near(p.At(55, 100), RED));
    EXPECT_TRUE(Near(p.At(100, 145), RED));
    EXPECT_TRUE(Near(p.At(65, 65), GREEN)) << "stretched plainly, the frame would be 33 px wide";
    EXPECT_TRUE(Near(p.At(100, 100), GREEN));

    // Borders wider than the quad shrink in proportion: a 20 px quad keeps a 10 px frame.
    Quad small = SquareQuad(framed.get());
    // Local y 50…70 is screen 330…350, so HEIGHT - 60 = 340 is the middle row. At a scale of 2 the
    // borders ask for 20 + 20 px of a 20 px quad and are halved to 10 each, leaving no green.
    small.Rect = {150, 50, 20, 20};
    Device->BeginFrame(Color::Black());
    Device->DrawSliced(small, {10, 10, 10, 10}, 2);
    const FramePixels q = Read();
    EXPECT_TRUE(Near(q.At(152, HEIGHT - 60), RED));
    EXPECT_TRUE(Near(q.At(168, HEIGHT - 60), RED));
    EXPECT_TRUE(Near(q.At(145, HEIGHT - 60), BLACK));
}

// Filled follows the order of the probes array in the test, so the two must change together. The
// linear cases take their direction from Origin and pass Clockwise as true.
struct FillCase {
    std::string Name;
    FillMethod Method;
    FillOrigin Origin;
    float Amount;
    bool Clockwise;
    // Filled state of probes in the quad's quarters: top-left, top-right, bottom-left, bottom-right.
    std::array<bool, 4> Filled;
};

class RenderDeviceFillTest : public RenderDeviceTest, public testing::WithParamInterface<FillCase> {};

TEST_P(RenderDeviceFillTest, FillCoversTheExpectedPart) {
    const FillCase c = GetParam();
    Device->BeginFrame(Color::Black());
    Device->DrawFilled(SquareQuad(nullptr, Color::Hex(0x00FF00)), c.Method, c.Origin, c.Amount, c.Clockwise);
    const FramePixels p = Read();
    // The probes keep 20 px or more from the fill edges used below: 0.4 from the right starts at x
    // 110, and 0.45 from the top ends at y 95.
    const std::pair<int, int> probes[4] = {{70, 70}, {130, 70}, {70, 130}, {130, 130}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(p.At(probes[i].first, probes[i].second), c.Filled[i] ? GREEN : BLACK))
            << "quarter " << i;
}

// Radial fills turn as seen on screen: a clockwise quarter from the bottom sweeps to the left and
// fills the bottom-left, and three quarters from the top leave the top-left empty. An amount of 3
// acts as 1.
INSTANTIATE_TEST_SUITE_P(
    Fills, RenderDeviceFillTest,
    testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, FillOrigin::Left, 0.5f, true, {1, 0, 1, 0}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, FillOrigin::Right, 0.4f, true, {0, 1, 0, 1}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, FillOrigin::Bottom, 0.5f, true, {0, 0, 1, 1}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, FillOrigin::Top, 0.45f, true, {1, 1, 0, 0}},
        FillCase{"RadialQuarterClockwiseFromBottom",
                 FillMethod::Radial360,
                 FillOrigin::Bottom,
                 0.25f,
                 true,
                 {0, 0, 1, 0}},
        FillCase{"RadialQuarterCounterClockwiseFromBottom",
                 FillMethod::Radial360,
                 FillOrigin::Bottom,
                 0.25f,
                 false,
                 {0, 0, 0, 1}},
        FillCase{"RadialThreeQuartersClockwiseFromTop",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.75f,
                 true,
                 {0, 1, 1, 1}},
        FillCase{"RadialFull", FillMethod::Radial360, FillOrigin::Left, 1.0f, true, {1, 1, 1, 1}},
        FillCase{"Empty", FillMethod::Radial360, FillOrigin::Top, 0.0f, true, {0, 0, 0, 0}},
        FillCase{"AmountAboveOneIsFull", FillMethod::Horizontal, FillOrigin::Left, 3.0f, true, {1, 1, 1, 1}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.Name; });

TEST_F(RenderDeviceTest, PartialFillShowsTheMatchingPartOfTheImage) {
    auto image = Quadrants();
    Device->BeginFrame(Color::Black());
    // A partial fill crops the image along with the quad instead of squeezing it in: the right
    // half covers x 100…150 and shows texels 20…40. Neither fill reaches the bottom-left quarter.
    Device->DrawFilled(SquareQuad(image.get()), FillMethod::Horizontal, FillOrigin::Right, 0.5f);
    Device->DrawFilled(SquareQuad(image.get()), FillMethod::Vertical, FillOrigin::Top, 0.5f);
    const FramePixels p = Read();
    EXPECT_TRUE(Near(p.At(75, 75), RED)) << "the top half of a vertical fill from the top";
    EXPECT_TRUE(Near(p.At(125, 125), WHITE)) << "the right half of a horizontal fill from the right";
    EXPECT_TRUE(Near(p.At(75, 125), BLACK));
}

TEST_F(RenderDeviceTest, TextureIsUploadedAgainForANewDevice) {
    auto image = Quadrants();
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(SquareQuad(image.get()));
    // The assignment destroys the old device while the image lives on, so the next draw can't rely
    // on anything made for that device. The pipeline was given the old one too, hence the new
    // Install.
    Device = RenderDevice::CreateHeadless(WIDTH, HEIGHT);
    RenderPipeline::Install(*Device);
    Device->BeginFrame(Color::Black());
    Device->DrawQuad(SquareQuad(image.get()));
    EXPECT_TRUE(Near(Read().At(75, 75), RED));
}

} // namespace

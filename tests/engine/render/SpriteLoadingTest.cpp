/*
 * Checks how a sprite gets from files to the screen. Tests write a PNG, and often a JSON sidecar,
 * into the scratch folder that is the resource root, load them by a path without extension, and
 * inspect the sprite or probe the drawn frame. Loaded sprites and textures are shared through
 * caches, so files are written before the load that should find them. The rules for metadata and
 * for choosing an image density are also tested directly, without a device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <SDL.h>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMeta.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

using SpriteLoadingTest = RenderTest;

// Passes no error string, so a failed load shows up only as a null pointer. Tests that check the
// reason call Resources::Load themselves.
std::shared_ptr<const Sprite> LoadSprite(std::string_view path) {
    return Resources::Load<Sprite>(path);
}

TEST_F(SpriteLoadingTest, PngWithoutSidecarTakesTheDefaults) {
    Scratch.Png("plain.png", SolidSurface(60, 30, RED));
    auto sprite = LoadSprite("plain");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), (RectInt{0, 0, 60, 30}));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    EXPECT_EQ(sprite->Pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(sprite->Border().IsZero());
    // 60 × 30 px at 100 px per unit gives 0.6 × 0.3 units.
    EXPECT_EQ(sprite->Size(), (Vec2{0.6f, 0.3f}));
}

TEST_F(SpriteLoadingTest, SidecarPivotAndPixelsPerUnitPlaceTheDrawnSprite) {
    // 40 px at 20 px per unit is 2 units, 80 screen pixels; the pivot is the bottom-left corner.
    Scratch.Png("tile.png", SolidSurface(40, 40, GREEN));
    Scratch.Write("tile.png.json", R"({"pixelsPerUnit": 20, "pivot": {"x": 0, "y": 0}})");
    Node::Create("Tile")->AddComponent<SpriteRenderer>()->SetSpritePath("tile");
    const FramePixels p = Frame(); // world (0,0) is pixel (100, 200): the sprite spans 100…180 × 120…200
    EXPECT_TRUE(Near(p.At(102, 198), GREEN));
    EXPECT_TRUE(Near(p.At(178, 122), GREEN));
    EXPECT_TRUE(Near(p.At(97, 160), BLACK));
    EXPECT_TRUE(Near(p.At(140, 203), BLACK));
    EXPECT_TRUE(Near(p.At(140, 117), BLACK));
}

TEST_F(SpriteLoadingTest, SidecarRegionAndBorderAreRead) {
    Scratch.Png("atlas.png", QuadrantSurface(64, 64, {RED, GREEN, BLUE, WHITE}));
    // The region is in pixels with y down, so x 32, y 0 picks the green quadrant. The border
    // values differ from each other to expose swapped sides.
    Scratch.Write(
        "atlas.png.json",
        R"({"region": {"x": 32, "y": 0, "w": 32, "h": 32}, "border": {"l": 4, "t": 5, "r": 6, "b": 7}})");
    auto sprite = LoadSprite("atlas");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), (RectInt{32, 0, 32, 32}));
    EXPECT_EQ(sprite->Border(), (SpriteBorder{4, 5, 6, 7}));
    Node::Create("S")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    EXPECT_TRUE(Near(Frame().At(100, 200), GREEN)) << "only the top-right quadrant is drawn";
}

// Reported says whether the log must name the sidecar file. The test compares it both ways, so an
// unexpected message fails as well.
struct SidecarCase {
    std::string Name;
    std::string Text;
    float PixelsPerUnit;
    Vec2 Pivot;
    bool Reported;
};

class SidecarFallbackTest : public SpriteLoadingTest, public testing::WithParamInterface<SidecarCase> {};

TEST_P(SidecarFallbackTest, BadSidecarKeepsTheSpriteWithDefaults) {
    const SidecarCase c = GetParam();
    Scratch.Png("s.png", SolidSurface(10, 10, RED));
    Scratch.Write("s.png.json", c.Text);
    testing::internal::CaptureStderr();
    auto sprite = LoadSprite("s");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->PixelsPerUnit(), c.PixelsPerUnit);
    EXPECT_EQ(sprite->Pivot(), c.Pivot);
    EXPECT_EQ(log.find("s.png.json") != std::string::npos, c.Reported) << log;
}

// Text that can't be used as an object loses all its values and is reported. A wrong type costs
// just that field: the pivot keeps x = 1 and takes 0.5 for the absent y. A number that is merely
// out of range falls back silently.
INSTANTIATE_TEST_SUITE_P(
    Sidecars, SidecarFallbackTest,
    testing::Values(
        SidecarCase{"NotJson", "{pixelsPerUnit: 20", 100, {0.5f, 0.5f}, true},
        SidecarCase{"NotAnObject", "[1, 2]", 100, {0.5f, 0.5f}, true},
        SidecarCase{"EmptyFile", "", 100, {0.5f, 0.5f}, true},
        SidecarCase{"WrongTypeKeepsThatFieldOnly",
                    R"({"pixelsPerUnit": "big", "pivot": {"x": 1}})",
                    100,
                    {1, 0.5f},
                    true},
        SidecarCase{"NonPositivePixelsPerUnit", R"({"pixelsPerUnit": -3})", 100, {0.5f, 0.5f}, false},
        SidecarCase{
            "UnknownKeysIgnored", R"({"pixelsPerUnit": 50, "mipmaps": true})", 50, {0.5f, 0.5f}, false}),
    [](const testing::TestParamInfo<SidecarCase>& info) { return info.param.Name; });

struct SanitiseCase {
    std::string Name;
    SpriteMeta In;
    RectInt Region;
    SpriteBorder Border;
};

// nullopt stands for a sidecar without a region. The other fields keep their defaults, so a case
// varies only what it names.
SpriteMeta MetaWith(std::optional<RectInt> region, SpriteBorder border = {}) {
    SpriteMeta m;
    m.Region = region;
    m.Border = border;
    return m;
}

class SpriteMetaSanitiseTest : public testing::TestWithParam<SanitiseCase> {};

TEST_P(SpriteMetaSanitiseTest, RegionAndBorderFitTheImage) {
    const SanitiseCase c = GetParam();
    const SpriteMeta out = c.In.Sanitised(100, 50);
    ASSERT_TRUE(out.Region);
    EXPECT_EQ(*out.Region, c.Region);
    EXPECT_EQ(out.Border, c.Border);
}

// Added to the region's x of 90, this would overflow an int, so the clipping can't simply compute
// x + w.
constexpr int BIG = std::numeric_limits<int>::max();

// The image is 100 × 50. The clipped region spans x -10…40 and y 40…90, of which 0…40 and 40…50
// remain. In the last case left and right ask for 30 + 10 of 20 px, so both are halved to 15 and
// 5, while top and bottom, 5 + 15, just fit and stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Metas, SpriteMetaSanitiseTest,
    testing::Values(
        SanitiseCase{"NoRegionIsTheWholeImage", MetaWith(std::nullopt), {0, 0, 100, 50}, {}},
        SanitiseCase{"RegionInside", MetaWith(RectInt{10, 5, 20, 30}), {10, 5, 20, 30}, {}},
        SanitiseCase{"RegionClipped", MetaWith(RectInt{-10, 40, 50, 50}), {0, 40, 40, 10}, {}},
        SanitiseCase{"HugeRegionDoesNotOverflow", MetaWith(RectInt{90, 0, BIG, BIG}), {90, 0, 10, 50}, {}},
        SanitiseCase{"RegionOutsideIsTheWholeImage", MetaWith(RectInt{200, 0, 10, 10}), {0, 0, 100, 50}, {}},
        SanitiseCase{"EmptyRegionIsTheWholeImage", MetaWith(RectInt{5, 5, 0, 10}), {0, 0, 100, 50}, {}},
        SanitiseCase{
            "NegativeBorderIsZero", MetaWith(std::nullopt, {-4, 2, 3, -1}), {0, 0, 100, 50}, {0, 2, 3, 0}},
        SanitiseCase{"OverlappingBordersShrinkInProportion",
                     MetaWith(RectInt{0, 0, 20, 20}, {30, 5, 10, 15}),
                     {0, 0, 20, 20},
                     {15, 5, 5, 15}}),
    [](const testing::TestParamInfo<SanitiseCase>& info) { return info.param.Name; });

TEST(SpriteMetaTest, BrokenNumbersFallBack) {
    SpriteMeta m;
    m.PixelsPerUnit = std::numeric_limits<float>::infinity();
    // One bad coordinate discards the whole pivot: the y of 0 would be valid alone, yet it also
    // comes back as 0.5. In a sidecar, an absent coordinate is filled in by itself.
    m.Pivot = {std::nanf(""), 0};
    const SpriteMeta out = m.Sanitised(10, 10);
    EXPECT_EQ(out.PixelsPerUnit, SpriteMeta::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(out.Pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteLoadingTest, BrokenPngIsNoSpriteAndSaysWhy) {
    // The text opens with a real PNG signature, so the file looks like a PNG and fails only when
    // its contents are decoded.
    Scratch.Write("broken.png", "\x89PNG\r\n\x1a\n not really");
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Resources::Load<Sprite>("broken", &error));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_FALSE(Resources::Load<Sprite>("nowhere", &error));
    EXPECT_NE(error.find("nowhere.png"), std::string::npos) << error;
}

TEST_F(SpriteLoadingTest, TextureCacheReportsAFailedFileOnceOrLeavesItToTheCaller) {
    const auto missing = Scratch.Path() / "nowhere.png";
    const auto broken = Scratch.Write("broken.png", "\x89PNG\r\n\x1a\n not really");
    // One file doesn't exist and the other can't be decoded, so both ways of failing are covered.
    // The first load hands the reason to the caller and the next two pass no error string; over
    // all three, the log may hold the report just once.
    for (const auto& file : {missing, broken}) {
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(TextureCache::Load(file, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(TextureCache::Load(file));
        EXPECT_FALSE(TextureCache::Load(file));
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string report = "cannot load the image " + file.string();
        const auto first = log.find(report);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(report, first + 1), std::string::npos) << "reported once: " << log;
    }
}

TEST_F(SpriteLoadingTest, RendererWithAMissingSpriteDrawsNothing) {
    testing::internal::CaptureStderr();
    auto* r = Node::Create("S")->AddComponent<SpriteRenderer>();
    r->SetSpritePath("Art/missing");
    EXPECT_FALSE(r->GetSprite());
    EXPECT_EQ(r->WorldSize(), (Vec2{0, 0}));
    EXPECT_TRUE(Near(Frame().At(100, 200), BLACK));
    testing::internal::GetCapturedStderr();
}

TEST_F(SpriteLoadingTest, PrefabSetsTheRendererAndItsSpriteByPath) {
    Scratch.Png("Art/Food/cake.png", SolidSurface(100, 100, BLUE));
    // Position x 1 moves the sprite 40 px right, to a centre at (140, 200). The colour gives only
    // r, and the probe still finds full blue, so channels left out must count as 1 and not as 0.
    Scratch.Write("Food/Cake.prefab.json", R"({
        "transform": {"position": {"x": 1}},
        "components": [{"type": "SpriteRenderer", "sprite": "Art/Food/cake", "sortingOrder": -90,
                        "color": {"r": 0.5}, "flipX": true}]})");
    Node* cake = Prefab::Instantiate("Food/Cake");
    ASSERT_TRUE(cake);
    auto* r = cake->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->GetSprite());
    EXPECT_EQ(r->GetSprite(), LoadSprite("Art/Food/cake")) << "shared through the resource cache";
    EXPECT_EQ(r->SortingOrder(), -90);
    EXPECT_TRUE(r->FlipX());
    EXPECT_TRUE(Near(Frame().At(140, 200), BLUE));
}

// A prefab is stricter than SetSpritePath, which leaves a renderer without a sprite: here the
// whole instantiation fails, and the error names the field at fault.
TEST_F(SpriteLoadingTest, PrefabNamingAMissingSpriteFailsToLoad) {
    Scratch.Write("Food/Lost.prefab.json",
                  R"({"components": [{"type": "SpriteRenderer", "sprite": "Art/none"}]})");
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefab::Instantiate("Food/Lost", nullptr, &error));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("'sprite'"), std::string::npos) << error;
}

TEST_F(SpriteLoadingTest, TexturesAreSharedWhileHeldAndGoWithTheirLastHolder) {
    const auto file = Scratch.Png("t.png", SolidSurface(4, 4, RED));
    auto texture = TextureCache::Load(file);
    ASSERT_TRUE(texture);
    // The folder sub is never created, so the cache has to recognise the file from the normalised
    // path and can't depend on each part of it existing.
    EXPECT_EQ(TextureCache::Load(Scratch.Path() / "sub" / ".." / "t.png"), texture) << "one texture per file";
    EXPECT_EQ(LoadSprite("t")->TexturePtr(), texture) << "sprites share it too";
    EXPECT_EQ(TextureCache::Count(), 1u);

    // The sprite loaded above stays in the resource cache and keeps the texture alive.
    // UnloadUnused drops that sprite, and the texture goes with it.
    texture.reset();
    EXPECT_EQ(TextureCache::Count(), 1u) << "the cached sprite still holds it";
    Resources::UnloadUnused();
    EXPECT_EQ(TextureCache::Count(), 0u);
    EXPECT_TRUE(TextureCache::Load(file)) << "a released file loads again";
}

// Art comes at the reference size and at half of it; the loader takes the variant nearest
// the screen's scale and keeps the sprite's size, placement and border in reference pixels.
// The fixture's 200 × 400 screen is nearer half the reference than all of it.
TEST_F(SpriteLoadingTest, HalfDensityArtKeepsTheReferenceSizeAndPlacement) {
    Scratch.Png("tile.png", SolidSurface(40, 40, RED));
    // The variants differ in colour, so green on screen shows which one was used. Both share the
    // single sidecar named after the reference image, whose numbers are in reference pixels.
    Scratch.Png("tile@0.5x.png", SolidSurface(20, 20, GREEN));
    Scratch.Write("tile.png.json",
                  R"({"pixelsPerUnit": 20, "pivot": {"x": 0, "y": 0}, "border": {"l": 8, "t": 4}})");
    auto* renderer = Node::Create("Tile")->AddComponent<SpriteRenderer>();
    renderer->SetSpritePath("tile");
    const Sprite& sprite = *renderer->GetSprite();
    EXPECT_EQ(sprite.GetTexture().Width(), 20) << "the half-size image";
    EXPECT_EQ(sprite.Region(), (RectInt{0, 0, 40, 40}));
    EXPECT_EQ(sprite.Size(), (Vec2{2, 2}));
    // Border and Region stay in reference pixels, while the Texture versions are scaled by 20 /
    // 40: a left border of 8 becomes 4 texels, and a top border of 4 becomes 2.
    EXPECT_EQ(sprite.Border(), (SpriteBorder{8, 4, 0, 0}));
    EXPECT_EQ(sprite.TextureRegion(), (RectF{0, 0, 20, 20}));
    EXPECT_EQ(sprite.TextureBorder(), (SpriteBorder{4, 2, 0, 0}));
    // Placed as the reference image would be: 100…180 × 120…200.
    const FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(102, 198), GREEN));
    EXPECT_TRUE(Near(p.At(178, 122), GREEN));
    EXPECT_TRUE(Near(p.At(183, 160), BLACK));
    EXPECT_TRUE(Near(p.At(140, 117), BLACK));
}

TEST_F(SpriteLoadingTest, TheReferenceImageServesFullSizeScreensAndStandsInForABrokenVariant) {
    Scratch.Png("full.png", SolidSurface(40, 40, RED));
    Scratch.Png("full@0.5x.png", SolidSurface(20, 20, GREEN));
    Scratch.Png("broken.png", SolidSurface(40, 40, RED));
    Scratch.Write("broken@0.5x.png", "not an image");
    // On this small screen the half-size file is preferred, but it can't be decoded, so the 40 px
    // reference is used.
    EXPECT_EQ(LoadSprite("broken")->GetTexture().Width(), 40);
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    auto full = LoadSprite("full");
    // The size is restored before the ASSERT, which could otherwise leave the test with the large
    // screen still set. The density is chosen during the load, so the sprite keeps its 40 px image
    // afterwards.
    Screen::SetSize(WIDTH, HEIGHT);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetTexture().Width(), 40);
    EXPECT_EQ(full->TextureRegion(), (RectF{0, 0, 40, 40}));
}

TEST(SpriteDensityTest, TheNearestDensityByRatioAndItsFile) {
    struct Case {
        float Scale;
        float Density;
    };
    // Nearness is a ratio, so the switch lies near 0.707: 0.7 is 1.4 times 0.5 but 1 is 1.43 times
    // 0.7, which picks 0.5, while 0.75 picks 1. Zero and NaN have no usable ratio and give the
    // reference density.
    for (const Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{0.25f, 0.5f}, Case{0.7f, 0.5f}, Case{0.75f, 1},
                         Case{2, 1}, Case{0, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
        SCOPED_TRACE(c.Scale);
        EXPECT_EQ(Sprite::DensityFor(c.Scale), c.Density);
    }
    // The suffix goes before the extension, and density 1 leaves the name unchanged.
    EXPECT_EQ(Sprite::DensityFile("a/b/bg.png", 0.5f), std::filesystem::path("a/b/bg@0.5x.png"));
    EXPECT_EQ(Sprite::DensityFile("a/b/bg.png", 1), std::filesystem::path("a/b/bg.png"));
}

// An image from a file is held once. A window's renderer has its own copy of the pixels, so
// the decoded ones go once it has the upload, and are read from the file again for another
// device; the headless frame draws from the decoded pixels themselves.
TEST_F(SpriteLoadingTest, AnUploadedImageLetsGoOfItsPixelsAndAnotherDeviceReadsThemAgain) {
    Scratch.Png("tile.png", SolidSurface(40, 40, GREEN));
    Scratch.Write("tile.png.json", R"({"pixelsPerUnit": 20, "pivot": {"x": 0, "y": 0}})");
    auto* renderer = Node::Create("Tile")->AddComponent<SpriteRenderer>();
    renderer->SetSpritePath("tile");
    const Texture& texture = renderer->GetSprite()->GetTexture();
    EXPECT_TRUE(Near(Frame().At(140, 160), GREEN));
    EXPECT_TRUE(texture.HoldsPixels()) << "the headless frame draws from them";

    SDL_Surface* windowPixels = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    // A software renderer drawing into a surface takes the place of a real window, so the test
    // needs no display.
    SDL_Renderer* windowRenderer = SDL_CreateSoftwareRenderer(windowPixels);
    {
        auto window = RenderDevice::ForWindowRenderer(windowRenderer);
        RenderPipeline::Install(*window);
        // Frame() would read back from the fixture's Device, so the loop is stepped by hand and
        // the pixels come from the window device.
        FrameLoop::Step(1.0 / 60);
        FramePixels shown;
        ASSERT_TRUE(window->ReadPixels(shown));
        EXPECT_TRUE(Near(shown.At(140, 160), GREEN));
        EXPECT_FALSE(texture.HoldsPixels()) << "the window's renderer has them";
        // The pipeline must leave the window device before the block ends and destroys it. That
        // device in turn has to go before the SDL renderer it draws with, and the renderer before
        // its surface.
        RenderPipeline::Install(*Device);
    }
    SDL_DestroyRenderer(windowRenderer);
    SDL_FreeSurface(windowPixels);
    EXPECT_TRUE(Near(Frame().At(140, 160), GREEN)) << "read from the file again";
}

} // namespace

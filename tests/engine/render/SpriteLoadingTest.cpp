#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteMeta.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

using SpriteLoadingTest = RenderTest;

TEST_F(SpriteLoadingTest, PngWithoutSidecarTakesTheDefaults) {
    auto sprite = SpriteCache::Load(Scratch.Png("plain.png", SolidSurface(60, 30, RED)));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), (RectInt{0, 0, 60, 30}));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    EXPECT_EQ(sprite->Pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(sprite->Border().IsZero());
    EXPECT_EQ(sprite->Size(), (Vec2{0.6f, 0.3f}));
}

TEST_F(SpriteLoadingTest, SidecarPivotAndPixelsPerUnitPlaceTheDrawnSprite) {
    // 40 px at 20 px per unit is 2 units, 80 screen pixels; the pivot is the bottom-left corner.
    const auto png = Scratch.Png("tile.png", SolidSurface(40, 40, GREEN));
    Scratch.Text("tile.png.json", R"({"pixelsPerUnit": 20, "pivot": {"x": 0, "y": 0}})");
    Node::Create("Tile")->AddComponent<SpriteRenderer>()->SetSprite(SpriteCache::Load(png));
    const FramePixels p = Frame(); // world (0,0) is pixel (100, 200): the sprite spans 100…180 × 120…200
    EXPECT_TRUE(Near(p.At(102, 198), GREEN));
    EXPECT_TRUE(Near(p.At(178, 122), GREEN));
    EXPECT_TRUE(Near(p.At(97, 160), BLACK));
    EXPECT_TRUE(Near(p.At(140, 203), BLACK));
    EXPECT_TRUE(Near(p.At(140, 117), BLACK));
}

TEST_F(SpriteLoadingTest, SidecarRegionAndBorderAreRead) {
    const auto png = Scratch.Png("atlas.png", QuadrantSurface(64, 64, {RED, GREEN, BLUE, WHITE}));
    Scratch.Text("atlas.png.json",
                 R"({"region": {"x": 32, "y": 0, "w": 32, "h": 32}, "border": {"l": 4, "t": 5, "r": 6, "b": 7}})");
    auto sprite = SpriteCache::Load(png);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), (RectInt{32, 0, 32, 32}));
    EXPECT_EQ(sprite->Border(), (SpriteBorder{4, 5, 6, 7}));
    Node::Create("S")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    EXPECT_TRUE(Near(Frame().At(100, 200), GREEN)) << "only the top-right quadrant is drawn";
}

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
    const auto png = Scratch.Png("s.png", SolidSurface(10, 10, RED));
    Scratch.Text("s.png.json", c.Text);
    testing::internal::CaptureStderr();
    auto sprite = SpriteCache::Load(png);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->PixelsPerUnit(), c.PixelsPerUnit);
    EXPECT_EQ(sprite->Pivot(), c.Pivot);
    EXPECT_EQ(log.find("s.png.json") != std::string::npos, c.Reported) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Sidecars, SidecarFallbackTest,
    testing::Values(SidecarCase{"NotJson", "{pixelsPerUnit: 20", 100, {0.5f, 0.5f}, true},
                    SidecarCase{"NotAnObject", "[1, 2]", 100, {0.5f, 0.5f}, true},
                    SidecarCase{"EmptyFile", "", 100, {0.5f, 0.5f}, true},
                    SidecarCase{"WrongTypeKeepsThatFieldOnly", R"({"pixelsPerUnit": "big", "pivot": {"x": 1}})", 100,
                                {1, 0.5f}, true},
                    SidecarCase{"NonPositivePixelsPerUnit", R"({"pixelsPerUnit": -3})", 100, {0.5f, 0.5f}, false},
                    SidecarCase{"UnknownKeysIgnored", R"({"pixelsPerUnit": 50, "mipmaps": true})", 50, {0.5f, 0.5f},
                                false}),
    [](const testing::TestParamInfo<SidecarCase>& info) { return info.param.Name; });

struct SanitiseCase {
    std::string Name;
    SpriteMeta In;
    RectInt Region;
    SpriteBorder Border;
};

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

constexpr int BIG = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Metas, SpriteMetaSanitiseTest,
    testing::Values(SanitiseCase{"NoRegionIsTheWholeImage", MetaWith(std::nullopt), {0, 0, 100, 50}, {}},
                    SanitiseCase{"RegionInside", MetaWith(RectInt{10, 5, 20, 30}), {10, 5, 20, 30}, {}},
                    SanitiseCase{"RegionClipped", MetaWith(RectInt{-10, 40, 50, 50}), {0, 40, 40, 10}, {}},
                    SanitiseCase{"HugeRegionDoesNotOverflow", MetaWith(RectInt{90, 0, BIG, BIG}), {90, 0, 10, 50}, {}},
                    SanitiseCase{"RegionOutsideIsTheWholeImage", MetaWith(RectInt{200, 0, 10, 10}), {0, 0, 100, 50}, {}},
                    SanitiseCase{"EmptyRegionIsTheWholeImage", MetaWith(RectInt{5, 5, 0, 10}), {0, 0, 100, 50}, {}},
                    SanitiseCase{"NegativeBorderIsZero", MetaWith(std::nullopt, {-4, 2, 3, -1}), {0, 0, 100, 50},
                                 {0, 2, 3, 0}},
                    SanitiseCase{"OverlappingBordersShrinkInProportion", MetaWith(RectInt{0, 0, 20, 20}, {30, 5, 10, 15}),
                                 {0, 0, 20, 20}, {15, 5, 5, 15}}),
    [](const testing::TestParamInfo<SanitiseCase>& info) { return info.param.Name; });

TEST(SpriteMetaTest, BrokenNumbersFallBack) {
    SpriteMeta m;
    m.PixelsPerUnit = std::numeric_limits<float>::infinity();
    m.Pivot = {std::nanf(""), 0};
    const SpriteMeta out = m.Sanitised(10, 10);
    EXPECT_EQ(out.PixelsPerUnit, SpriteMeta::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(out.Pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteLoadingTest, MissingOrBrokenPngIsNullAndReportedOnce) {
    const auto missing = Scratch.Path() / "nowhere.png";
    const auto broken = Scratch.Text("broken.png", "\x89PNG\r\n\x1a\n not really");
    for (const auto& file : {missing, broken}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SpriteCache::Load(file));
        EXPECT_FALSE(TextureCache::Load(file));
        EXPECT_FALSE(SpriteCache::Load(file));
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

TEST_F(SpriteLoadingTest, PrefabSpriteFieldLoadsTheResourceWhenTheRendererWakes) {
    Scratch.Png("Art/Food/cake.png", SolidSurface(100, 100, BLUE));
    auto node = Node::CreateDetached("Cake");
    auto* r = node->AddComponent<SpriteRenderer>();
    ASSERT_EQ(SetField(*r, "sprite", Json("Art/Food/cake")), FieldSetResult::Set);
    ASSERT_EQ(SetField(*r, "sortingOrder", Json(-90)), FieldSetResult::Set);
    ASSERT_EQ(SetField(*r, "color", Json::parse(R"({"g": 0})")), FieldSetResult::Set);
    EXPECT_FALSE(r->GetSprite());
    Node::Attach(std::move(node), nullptr);
    ASSERT_TRUE(r->GetSprite());
    EXPECT_EQ(r->GetSprite(), SpriteCache::LoadResource("Art/Food/cake.png"));
    EXPECT_EQ(r->SortingOrder(), -90);
    EXPECT_TRUE(Near(Frame().At(100, 200), BLUE));
}

TEST_F(SpriteLoadingTest, CacheSharesSpritesAndReleasesOnlyUnusedOnes) {
    const auto keptFile = Scratch.Png("kept.png", SolidSurface(4, 4, RED));
    const auto droppedFile = Scratch.Png("dropped.png", SolidSurface(4, 4, GREEN));
    auto kept = SpriteCache::Load(keptFile);
    EXPECT_EQ(SpriteCache::Load(Scratch.Path() / "sub" / ".." / "kept.png"), kept) << "one sprite per file";
    std::weak_ptr<Texture> droppedTexture = SpriteCache::Load(droppedFile)->TexturePtr();
    ASSERT_EQ(SpriteCache::Count(), 2u);
    ASSERT_EQ(TextureCache::Count(), 2u);

    EXPECT_EQ(SpriteCache::ReleaseUnused(), 1u);
    EXPECT_EQ(SpriteCache::Count(), 1u);
    EXPECT_EQ(TextureCache::Count(), 1u);
    EXPECT_TRUE(droppedTexture.expired());
    EXPECT_EQ(SpriteCache::Load(keptFile), kept);
}

TEST_F(SpriteLoadingTest, TextureHeldOutsideTheCacheSurvivesRelease) {
    const auto file = Scratch.Png("t.png", SolidSurface(4, 4, RED));
    auto texture = TextureCache::Load(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(TextureCache::Load(file), texture);
    EXPECT_EQ(TextureCache::ReleaseUnused(), 0u);
    texture.reset();
    EXPECT_EQ(TextureCache::ReleaseUnused(), 1u);
    EXPECT_EQ(TextureCache::Count(), 0u);
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePixels.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

using namespace Engine;

namespace {

// RGBA pixels of a PNG file; empty when it does not load.
FramePixels LoadPng(const std::filesystem::path& file) {
    FramePixels pixels;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba)
        return pixels;
    pixels.Width = rgba->w;
    pixels.Height = rgba->h;
    pixels.Data.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels.Data[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
    SDL_FreeSurface(rgba);
    return pixels;
}

int Distance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

// The gallery scene run as `purrvale --headless --scene Gallery --screenshot F --at 1` does,
// once for every test: the screenshot, and where each node of its canvas was on screen.
class GalleryTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        Folder = new TestSupport::TempFolder;
        const std::filesystem::path shot = Folder->Path() / "gallery.png";
        {
            Quillfen::GameHarness game({.Game = true, .Options = [&shot](Quillfen::CommandLineOptions& o) {
                                            o.Scene = "Gallery";
                                            o.Screenshots.push_back({shot.string(), 1.0});
                                        }});
            game.StepSeconds(1.1);
            if (const Node* canvas = SceneManager::FindNode("Canvas"))
                Record(*canvas, "Canvas");
        }
        Shot = LoadPng(shot);
    }
    static void TearDownTestSuite() {
        delete Folder;
        Rects.clear();
    }
    static void Record(const Node& node, const std::string& path) {
        if (const RectTransform* rect = node.GetComponent<RectTransform>())
            Rects[path] = rect->ScreenRect();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Record(*node.Child(i), path + "/" + node.Child(i)->Name());
    }

    void SetUp() override {
        ASSERT_EQ(Shot.Width, 540) << "the gallery screenshot was not written";
        ASSERT_FALSE(Rects.empty()) << "the gallery scene did not open";
    }

    static RectF RectOf(const std::string& path) {
        auto it = Rects.find("Canvas/" + path);
        EXPECT_NE(it, Rects.end()) << "no node " << path;
        return it == Rects.end() ? RectF{} : it->second;
    }
    // The screenshot at a point given as fractions of a node's rectangle.
    static Rgba8 ShotAt(const std::string& path, float fx, float fy) {
        const RectF r = RectOf(path);
        return Shot.At(static_cast<int>(r.X + fx * r.W), static_cast<int>(r.Y + fy * r.H));
    }

    // The colour of a sprite near a point given as fractions of its size, where the sprite is
    // opaque and of one colour all around, so scaling cannot blend in another; with the
    // fractions actually used. Nothing when there is no such place nearby.
    struct Texel {
        Rgba8 Colour;
        float Fx, Fy;
    };
    static std::optional<Texel> SolidTexel(const std::string& sprite, float fx, float fy) {
        const FramePixels art = LoadPng(Resources::Root() / (sprite + ".png"));
        constexpr int SEARCH = 20, AROUND = 4;
        const int cx = static_cast<int>(fx * art.Width), cy = static_cast<int>(fy * art.Height);
        for (int ring = 0; ring <= SEARCH; ++ring)
            for (int dy = -ring; dy <= ring; ++dy)
                for (int dx = -ring; dx <= ring; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != ring)
                        continue;
                    const int x = cx + dx, y = cy + dy;
                    const Rgba8 centre = art.At(x, y);
                    bool solid = centre.A == 255;
                    for (int oy = -AROUND; solid && oy <= AROUND; ++oy)
                        for (int ox = -AROUND; solid && ox <= AROUND; ++ox) {
                            const Rgba8 near = art.At(x + ox, y + oy);
                            solid = near.A == 255 && Distance(near, centre) <= 2;
                        }
                    if (solid)
                        return Texel{centre, (x + 0.5f) / art.Width, (y + 0.5f) / art.Height};
                }
        return std::nullopt;
    }

    // The node shows its sprite's colour at that point of its rectangle.
    static testing::AssertionResult ShowsSprite(const std::string& path, const std::string& sprite, float fx,
                                                float fy) {
        const std::optional<Texel> texel = SolidTexel(sprite, fx, fy);
        if (!texel)
            return testing::AssertionFailure() << sprite << " has no solid colour near that point";
        const Rgba8 seen = ShotAt(path, texel->Fx, texel->Fy);
        if (Distance(seen, texel->Colour) <= TOLERANCE)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << path << " shows (" << int(seen.R) << ", " << int(seen.G) << ", " << int(seen.B)
               << ") where " << sprite << " is (" << int(texel->Colour.R) << ", " << int(texel->Colour.G)
               << ", " << int(texel->Colour.B) << ")";
    }

    static constexpr int TOLERANCE = 10;
    static inline TestSupport::TempFolder* Folder = nullptr;
    static inline FramePixels Shot;
    static inline std::map<std::string, RectF> Rects;
};

TEST_F(GalleryTest, EveryImageShowsItsArt) {
    // A point of each image clear of what is drawn on it (the buttons' labels).
    struct Sample {
        const char* Path;
        const char* Sprite;
        float Fx, Fy;
    };
    const Sample images[] = {
        {"Panel/BtnPlay", "UI/Buttons/btn_primary", 0.12f, 0.75f},
        {"Panel/BtnShop", "UI/Buttons/btn_secondary", 0.12f, 0.75f},
        {"Panel/BtnClose", "UI/Buttons/btn_close", 0.5f, 0.2f},
        {"Panel/IconCoin", "UI/Icons/icon_coin", 0.5f, 0.2f},
        {"Panel/IconKey", "UI/Icons/icon_key", 0.2f, 0.72f},
        {"Panel/IconStar", "UI/Icons/icon_star", 0.5f, 0.55f},
        {"Panel/IconSettings", "UI/Icons/icon_settings", 0.5f, 0.2f},
        {"Panel/IconShop", "UI/Icons/icon_shop", 0.3f, 0.8f},
        {"Panel/IconMusic", "UI/Icons/icon_music_on", 0.3f, 0.75f},
        {"Panel/Star1", "UI/Stars/star_full", 0.5f, 0.55f},
        {"Panel/Star2", "UI/Stars/star_full", 0.5f, 0.55f},
        {"Panel/Star3", "UI/Stars/star_empty", 0.5f, 0.55f},
    };
    for (const Sample& image : images)
        EXPECT_TRUE(ShowsSprite(image.Path, image.Sprite, image.Fx, image.Fy));
    // The sliced panel keeps its middle's colour at its centre, where nothing else is drawn.
    EXPECT_TRUE(ShowsSprite("Panel", "UI/Panels/panel_board", 0.5f, 0.5f));
}

TEST_F(GalleryTest, TogglesShowTheirKnobOnTheirSide) {
    EXPECT_TRUE(ShowsSprite("Panel/ToggleOn/KnobOn", "UI/Toggle/toggle_knob_on", 0.5f, 0.5f));
    EXPECT_TRUE(ShowsSprite("Panel/ToggleOff/KnobOff", "UI/Toggle/toggle_knob_off", 0.5f, 0.5f));
    EXPECT_GT(RectOf("Panel/ToggleOn/KnobOn").X,
              RectOf("Panel/ToggleOff/KnobOff").X - RectOf("Panel/ToggleOff").X + RectOf("Panel/ToggleOn").X)
        << "the on knob sits to the right";
    // Where the hidden knobs would be, the track shows.
    EXPECT_TRUE(ShowsSprite("Panel/ToggleOn", "UI/Toggle/toggle_bg", 0.3f, 0.5f));
    EXPECT_TRUE(ShowsSprite("Panel/ToggleOff", "UI/Toggle/toggle_bg", 0.7f, 0.5f));
}

TEST_F(GalleryTest, FilledImagesShowTheirAmount) {
    // The bar is filled to 65 % from the left; past that its track shows.
    EXPECT_TRUE(ShowsSprite("Panel/Progress/Fill", "UI/Progress/progress_fill", 0.4f, 0.5f));
    EXPECT_TRUE(ShowsSprite("Panel/Progress", "UI/Progress/progress_bg", 0.85f, 0.5f));
    // The radial star is swept 70 % clockwise from the top: its upper left is the grey star
    // behind, its lower right the full one.
    EXPECT_TRUE(ShowsSprite("Panel/Radial", "UI/Stars/star_empty", 0.4f, 0.4f));
    EXPECT_TRUE(ShowsSprite("Panel/Radial", "UI/Stars/star_full", 0.6f, 0.6f));
}

TEST_F(GalleryTest, TextAreasAreInkedInTheTextColour) {
    const Rgba8 background = ShotAt("Panel", 0.5f, 0.5f);
    for (const char* path : {"Title", "Panel/TextSmall", "Panel/TextMedium", "Panel/TextLarge",
                             "Panel/BtnPlay/Label", "Panel/Scroll/Content/Row1/Title"}) {
        const RectF r = RectOf(path);
        int ink = 0;
        for (int y = static_cast<int>(r.Y); y < static_cast<int>(r.Bottom()); ++y)
            for (int x = static_cast<int>(r.X); x < static_cast<int>(r.Right()); ++x)
                ink += Distance(Shot.At(x, y), background) > 60 ? 1 : 0;
        EXPECT_GT(ink, 40) << path << " shows no text";
    }
    // The dark warm text colour itself shows in the title.
    const RectF title = RectOf("Title");
    bool dark = false;
    for (int x = static_cast<int>(title.X); x < static_cast<int>(title.Right()) && !dark; ++x)
        dark = Distance(Shot.At(x, static_cast<int>(title.Y + title.H / 2)), {91, 58, 46, 255}) <= 20;
    EXPECT_TRUE(dark);
}

TEST_F(GalleryTest, TheScrollViewMasksItsListAndTheGroupIsHalfFaded) {
    const Rgba8 pink{255, 209, 219, 255};
    EXPECT_LE(Distance(ShotAt("Panel/Scroll/Content/Row1", 0.5f, 0.5f), pink), 3);
    EXPECT_LE(Distance(ShotAt("Panel/Scroll/Scrollbar/Handle", 0.5f, 0.1f), {91, 58, 46, 255}), 3);
    // Row 3 reaches below the view; under the view's bottom edge it is clipped away.
    const RectF view = RectOf("Panel/Scroll");
    EXPECT_GT(RectOf("Panel/Scroll/Content/Row3").Bottom(), view.Bottom() + 10);
    EXPECT_GT(Distance(Shot.At(static_cast<int>(view.X + 20), static_cast<int>(view.Bottom() + 5)), pink),
              20);

    // The big star shows inside its mask and not beyond it, where its rectangle still reaches.
    EXPECT_TRUE(ShowsSprite("Panel/Masked/Big", "UI/Stars/star_full", 0.5f, 0.45f));
    const RectF mask = RectOf("Panel/Masked");
    const Rgba8 above = Shot.At(static_cast<int>(mask.X + mask.W / 2), static_cast<int>(mask.Y - 6));
    const std::optional<Texel> starTop = SolidTexel("UI/Stars/star_full", 0.5f, 0.3f);
    ASSERT_TRUE(starTop);
    EXPECT_GT(Distance(above, starTop->Colour), 20);

    // Half of the button over half of the panel.
    const std::optional<Texel> button = SolidTexel("UI/Buttons/btn_primary", 0.5f, 0.7f);
    ASSERT_TRUE(button);
    const Rgba8 seen = ShotAt("Panel/Faded/BtnHalf", button->Fx, button->Fy);
    const Rgba8 behind = ShotAt("Panel", 0.5f, 0.5f);
    const Rgba8 half{static_cast<std::uint8_t>((button->Colour.R + behind.R) / 2),
                     static_cast<std::uint8_t>((button->Colour.G + behind.G) / 2),
                     static_cast<std::uint8_t>((button->Colour.B + behind.B) / 2), 255};
    EXPECT_LE(Distance(seen, half), 8);
}

// The gallery driven as a player would through the harness: taps aimed at nodes by path
// land on them, and a drag scrolls the list.
TEST(GalleryInputTest, TapsByPathReachTheWidgetsAndADragScrollsTheList) {
    Quillfen::GameHarness game(
        {.Game = true, .Options = [](Quillfen::CommandLineOptions& o) { o.Scene = "Gallery"; }});
    game.StepFrames(2);
    auto* toggle = SceneManager::FindNode("Canvas/Panel/ToggleOff")->GetComponent<Toggle>();
    ASSERT_FALSE(toggle->IsOn());
    ASSERT_TRUE(game.TapNode("Canvas/Panel/ToggleOff"));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(SceneManager::FindNode("Canvas/Panel/ToggleOff/KnobOn")->ActiveSelf());

    auto* list = SceneManager::FindNode("Canvas/Panel/Scroll")->GetComponent<ScrollView>();
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);
    const RectF view =
        SceneManager::FindNode("Canvas/Panel/Scroll")->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 from{view.X + view.W / 2, view.Y + view.H * 0.9f};
    game.Drag(from, from - Vec2{0, 100}, 0.2);
    game.StepSeconds(1);
    EXPECT_LT(list->VerticalNormalizedPosition(), 0.5f) << "dragged up by two thirds of the hidden part";
    EXPECT_GT(list->VerticalNormalizedPosition(), -0.001f) << "flung past the end, it springs back";
}

} // namespace

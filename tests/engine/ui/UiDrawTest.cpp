#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/RigFile.h"
#include "engine/anim/RigRenderer.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AnimationGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

constexpr Rgba8 BLACK{0, 0, 0, 255};
constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};

// Counts the allocations SDL and SDL_ttf make while it lives, passing each on to SDL's own
// allocator, which also frees everything.
class SdlAllocations {
  public:
    SdlAllocations() {
        SDL_GetMemoryFunctions(&s_malloc, &s_calloc, &s_realloc, &s_free);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, s_free);
        s_count = 0;
    }
    ~SdlAllocations() { SDL_SetMemoryFunctions(s_malloc, s_calloc, s_realloc, s_free); }
    SdlAllocations(const SdlAllocations&) = delete;
    SdlAllocations& operator=(const SdlAllocations&) = delete;
    std::uint64_t Count() const { return s_count; }

  private:
    static void* Malloc(std::size_t size) {
        ++s_count;
        return s_malloc(size);
    }
    static void* Calloc(std::size_t count, std::size_t size) {
        ++s_count;
        return s_calloc(count, size);
    }
    static void* Realloc(void* memory, std::size_t size) {
        ++s_count;
        return s_realloc(memory, size);
    }

    static inline SDL_malloc_func s_malloc = nullptr;
    static inline SDL_calloc_func s_calloc = nullptr;
    static inline SDL_realloc_func s_realloc = nullptr;
    static inline SDL_free_func s_free = nullptr;
    static inline std::uint64_t s_count = 0;
};

// A headless screen of a quarter of the reference: one pixel is four canvas units, and the
// canvas centre (540, 960) is pixel (135, 240).
class UiDrawTest : public DrawnUiTest {
  protected:
    void SetUp() override {
        DrawnUiTest::SetUp();
        RegisterRenderTypes();
        RegisterUiTypes();
        Resources::SetRoot(PURRVALE_ASSETS_DIR);
        Root = MakeCanvas()->GetNode();
    }
    Image* Solid(Node* parent, const char* name, Vec2 size, Color color, Vec2 position = {}) {
        Image* image = MakeRectWith<Image>(parent, name, size, position);
        image->SetColor(color);
        return image;
    }

    // Whether white text drawn on black with its block's top left corner at pixel (`left`,
    // `top`) is what SDL_ttf renders of each of its lines, the lines a line step apart in a
    // block as high as their steps: red is the text's alpha there, and nothing is drawn
    // around the block.
    static testing::AssertionResult DrawnAsRendered(const FramePixels& p, std::string_view text,
                                                    int pixelSize, int left, int top) {
        TTF_Font* face = Resources::Load<Font>(Text::DEFAULT_FONT)->Face(pixelSize);
        const int step = TTF_FontLineSkip(face), margin = 2;
        const int height =
            static_cast<int>(std::count(text.begin(), text.end(), '\n')) * step + TTF_FontHeight(face);
        int width = 0, line = 0;
        std::vector<int> alpha(static_cast<std::size_t>(p.Width) * p.Height, 0);
        for (std::size_t begin = 0; begin <= text.size(); ++line) {
            const std::size_t end = std::min(text.find('\n', begin), text.size());
            const std::string lineText(text.substr(begin, end - begin));
            begin = end + 1;
            SDL_Surface* image =
                TTF_RenderUTF8_Blended(face, lineText.c_str(), SDL_Color{255, 255, 255, 255});
            if (!image)
                continue;
            width = std::max(width, image->w);
            for (int y = 0; y < image->h && line * step + y < height; ++y)
                for (int x = 0; x < image->w; ++x) {
                    Uint8 r, g, b, a;
                    SDL_GetRGBA(static_cast<const Uint32*>(image->pixels)[y * image->pitch / 4 + x],
                                image->format, &r, &g, &b, &a);
                    alpha[(top + line * step + y) * p.Width + left + x] = a;
                }
            SDL_FreeSurface(image);
        }
        for (int y = top - margin; y < top + height + margin; ++y)
            for (int x = left - margin; x < left + width + margin; ++x) {
                const auto a = static_cast<std::uint8_t>(alpha[y * p.Width + x]);
                if (auto near = Near(p.At(x, y), Rgba8{a, a, a, 255}); !near)
                    return near << " at (" << x - left << ", " << y - top << ") of the block";
            }
        return testing::AssertionSuccess();
    }

    Node* Root = nullptr;
};

TEST_F(UiDrawTest, ImagesFillTheirRectanglesChildrenOverParents) {
    Image* panel = Solid(Root, "Panel", {400, 400}, Color::Hex(0xFF0000));
    Solid(panel->GetNode(), "Inner", {200, 200}, Color::Hex(0x00FF00));
    const FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(135, 240), GREEN));
    EXPECT_TRUE(Near(p.At(135 + 37, 240), RED));
    EXPECT_TRUE(Near(p.At(135 + 60, 240), BLACK));
    EXPECT_TRUE(Near(p.At(135, 240 - 48), RED));
}

TEST_F(UiDrawTest, CanvasGroupsMultiplyTheAlphaOfEverythingBelow) {
    auto* outer = MakeRect(Root, "Outer", {800, 800})->GetNode()->AddComponent<CanvasGroup>();
    auto* inner = MakeRect(outer->GetNode(), "Inner", {800, 800})->GetNode()->AddComponent<CanvasGroup>();
    Solid(outer->GetNode(), "Left", {200, 200}, Color::White(), {-200, 0});
    Solid(inner->GetNode(), "Right", {200, 200}, Color::White(), {200, 0});
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(135 - 50, 240), {128, 128, 128, 255}, 4));
    EXPECT_TRUE(Near(p.At(135 + 50, 240), {64, 64, 64, 255}, 4));
    outer->SetAlpha(0);
    p = Frame();
    EXPECT_TRUE(Near(p.At(135 - 50, 240), BLACK));
    EXPECT_TRUE(Near(p.At(135 + 50, 240), BLACK));
}

TEST_F(UiDrawTest, AMaskClipsWhatIsBelowItToItsRectangle) {
    Node* mask = MakeRect(Root, "Mask", {200, 200})->GetNode();
    mask->AddComponent<RectMask>();
    Solid(mask, "Big", {800, 800}, Color::Hex(0x00FF00));
    Solid(Root, "After", {40, 40}, Color::Hex(0xFF0000), {300, 0});
    const FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(135 + 23, 240), GREEN));
    EXPECT_TRUE(Near(p.At(135 + 28, 240), BLACK)) << "clipped";
    EXPECT_TRUE(Near(p.At(135, 240 + 40), BLACK)) << "clipped";
    EXPECT_TRUE(Near(p.At(135 + 75, 240), RED)) << "the clip ends with the mask's children";
}

TEST_F(UiDrawTest, CanvasesDrawBySortOrder) {
    Solid(Root, "Low", {400, 400}, Color::Hex(0xFF0000));
    Canvas* other = MakeCanvas("Other");
    Solid(other->GetNode(), "High", {400, 400}, Color::Hex(0x00FF00));
    other->SetSortOrder(-1);
    EXPECT_TRUE(Near(Frame().At(135, 240), RED));
    other->SetSortOrder(1);
    EXPECT_TRUE(Near(Frame().At(135, 240), GREEN));
}

TEST_F(UiDrawTest, FilledSlicedAndMissingSprites) {
    // A 100 × 40 sprite: a 20-pixel red border around green, sliced by that border.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    const SDL_Rect middle{20, 10, 60, 20};
    SDL_FillRect(surface, &middle, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
    SpriteMeta meta;
    meta.Border = {20, 10, 20, 10};
    auto sprite = Sprite::Create(Texture::FromSurface(surface), meta);

    Image* sliced = MakeRectWith<Image>(Root, "Sliced", {800, 200}, {0, 400});
    sliced->SetSprite(sprite);
    sliced->SetType(ImageType::Sliced);
    Image* bar = Solid(Root, "Bar", {800, 100}, Color::Hex(0x00FF00), {0, -200});
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(0.25f);
    Image* missing = MakeRectWith<Image>(Root, "Missing", {400, 100}, {0, -600});
    missing->SetSpritePath("UI/NoSuchSprite");

    const FramePixels p = Frame();
    // The border stays 20 canvas units (5 pixels) wide however wide the image is.
    const int slicedY = 240 - 100;
    EXPECT_TRUE(Near(p.At(135 - 100 + 2, slicedY), RED));
    EXPECT_TRUE(Near(p.At(135 - 100 + 8, slicedY), GREEN));
    EXPECT_TRUE(Near(p.At(135 + 60, slicedY), GREEN));
    // A quarter of the bar, from the left.
    EXPECT_TRUE(Near(p.At(135 - 100 + 45, 240 + 50), GREEN));
    EXPECT_TRUE(Near(p.At(135 - 100 + 55, 240 + 50), BLACK));
    // A sprite that was asked for and is not there draws nothing, not a block.
    EXPECT_TRUE(Near(p.At(135, 240 + 150), BLACK));
}

TEST_F(UiDrawTest, TextInksItsRectangleInItsColourWhereTheAlignmentSays) {
    Text* label = MakeRectWith<Text>(Root, "Label", {1000, 300});
    label->SetFontSize(160);
    label->SetText("Meow");
    label->SetColor(Color::Hex(0xFF0000));
    label->SetAlignment(TextAnchor::MiddleLeft);

    // The bright pixels of the frame, counted by which half of the rectangle they are in.
    auto ink = [this](int& left, int& right, int& outside) {
        const FramePixels p = Frame();
        left = right = outside = 0;
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                if (p.At(x, y).R < 128)
                    continue;
                const bool inside = x >= 10 && x < 260 && y >= 202 && y < 278;
                (inside ? (x < 135 ? left : right) : outside)++;
                EXPECT_LT(p.At(x, y).G, 40) << "the text is red";
            }
    };
    int left = 0, right = 0, outside = 0;
    ink(left, right, outside);
    EXPECT_GT(left, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(left, right) << "left aligned";
    label->SetAlignment(TextAnchor::MiddleRight);
    ink(left, right, outside);
    EXPECT_GT(right, left) << "right aligned";
    EXPECT_EQ(outside, 0);
}

// A score or praise label changing in play, to a longer text or one of two lines, renders
// into the texture it has and lays out in the labels' shared storage.
TEST_F(UiDrawTest, ALabelThatHasDrawnShowsOtherTextsWithoutAllocating) {
    Text* label = MakeRectWith<Text>(Root, "Score", {1000, 600});
    label->SetFontSize(120);
    label->SetText("0");
    Frame();
    Step();
    std::uint64_t allocations = 0;
    for (std::string_view text : {"25", "Nice\nPurrfect!", "40960"}) {
        label->SetText(text);
        const std::uint64_t before = AllocCounter::Total();
        Step();
        allocations += AllocCounter::Total() - before;
    }
    EXPECT_EQ(allocations, 0u);
    const FramePixels p = Frame();
    int inked = 0;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            inked += p.At(x, y).R >= 128;
    EXPECT_GT(inked, 100) << "the last text shows";
}

// Labels put their lines together from cached glyphs; the pixels are SDL_ttf's own, with its
// kerning, accents, other scripts, ligatures, the box of a glyph the font lacks and the
// lowered line of a capital with an accent.
TEST_F(UiDrawTest, TextLooksAsTheFontLibraryRendersIt) {
    Text* label = MakeRectWith<Text>(Root, "Label", {1000, 600});
    label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    for (float fontSize : {160.0f, 108.0f})
        for (std::string_view text : {"Purrfect", "0123456789", "AV To Wow", "café É", "Привет", "fi ffl",
                                      "a\u2603b", "   ", "Nice\nPurrfect!", "Égal\njoy"}) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" at " << fontSize);
            label->SetFontSize(fontSize);
            label->SetText(text);
            // The rectangle's top left corner is pixel (10, 165).
            EXPECT_TRUE(DrawnAsRendered(Frame(), text, static_cast<int>(fontSize / 4), 10, 165));
        }
}

// Once a label has drawn the glyphs and been as large, a new text is drawn into its pixels
// and uploaded in place: not even SDL allocates.
TEST_F(UiDrawTest, ALabelShowsTextsOfGlyphsItHasDrawnWithoutAnyAllocation) {
    Text* label = MakeRectWith<Text>(Root, "Score", {1000, 600});
    label->SetFontSize(120);
    label->SetText("0123456789");
    Frame();
    std::uint64_t allocations = 0, sdlAllocations = 0;
    {
        const SdlAllocations sdl;
        for (std::string_view text : {"9876", "12345"}) {
            label->SetText(text);
            const std::uint64_t before = AllocCounter::Total();
            Step();
            allocations += AllocCounter::Total() - before;
        }
        sdlAllocations = sdl.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(sdlAllocations, 0u);
    EXPECT_TRUE(DrawnAsRendered(Frame(), "12345", 30, 10, 165)) << "the last text shows";
}

// A praise waits hidden until the first good catch: the canvas renders it while it is hidden,
// so showing it in play makes no pixels, and it shows the text it has.
TEST_F(UiDrawTest, AHiddenLabelShownInPlayDrawsWithoutAllocating) {
    Node* hidden = MakeRect(Root, "Praise", {1000, 600})->GetNode();
    hidden->SetActive(false);
    Text* label = MakeRectWith<Text>(hidden, "Label", {1000, 600});
    label->SetFontSize(120);
    label->SetText("Purrfect!");
    // The canvas prepares its hidden labels from its second frame, leaving the first to show fast.
    Frame();
    Frame();
    hidden->SetActive(true);
    std::uint64_t allocations = 0;
    {
        const SdlAllocations sdl;
        const std::uint64_t before = AllocCounter::Total();
        Step();
        allocations = AllocCounter::Total() - before + sdl.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(DrawnAsRendered(Frame(), "Purrfect!", 30, 10, 165)) << "it shows its text";
}

// The font library keeps the metrics of a few hundred glyphs in slots shared by glyphs whose
// numbers collide, and reloads an evicted one through FreeType, which allocates. Measuring goes
// through the font's own table, so measuring every printable character again allocates nothing.
TEST_F(UiDrawTest, MeasuringTextAgainAllocatesNothingWhateverItsGlyphs) {
    Text* label = MakeRectWith<Text>(Root, "Label", {1000, 600});
    label->SetFontSize(120);
    std::string printable;
    for (char c = 0x20; c < 0x7F; ++c)
        printable += c;
    const float width = label->PreferredWidth(printable);
    label->SetText(printable);
    EXPECT_GT(label->PreferredHeight(), 0);
    const std::uint64_t before = AllocCounter::Total();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(label->PreferredWidth(printable), width);
        EXPECT_GT(label->PreferredHeight(), 0);
    }
    EXPECT_EQ(AllocCounter::Total() - before, 0u);
}

TEST_F(UiDrawTest, ACanvasRigDrawsAtItsRectangleAmongTheOtherGraphics) {
    RegisterAnimTypes();
    std::string error;
    auto star = RigFile::Read(
        R"({"parts": [{"name": "star", "image": "star"}], "images": {"star": "UI/Stars/star_full"}})", error);
    ASSERT_TRUE(star) << error;
    auto detached = Node::CreateDetached("Rig");
    RectTransform* rect = detached->AddComponent<RectTransform>();
    rect->SetSizeDelta({160, 160});
    rect->SetAnchoredPosition({400, 0});
    auto* rig = detached->AddComponent<RigRenderer>();
    ASSERT_EQ(SetField(*rig, "canvas", Json(true)), FieldSetResult::Set);
    detached->AddComponent<AnimationGraphic>();
    Node::Attach(std::move(detached), Root);
    rig->SetRig(star);
    Solid(Root, "Cover", {40, 40}, Color::Hex(0x00FF00), {400, 0});

    // The 160-pixel star at 100 canvas units a rig unit: 160 units, 40 pixels, around (235, 240).
    const FramePixels p = Frame();
    EXPECT_TRUE(Near(p.At(235, 240), GREEN)) << "the graphic drawn after the rig covers it";
    const Rgba8 body = p.At(235, 240 + 8);
    EXPECT_GT(body.R, 200);
    EXPECT_GT(body.G, 120);
    EXPECT_LT(body.B, 120) << "the star's yellow";
    EXPECT_TRUE(Near(p.At(235, 240 + 24), BLACK)) << "nothing beyond the star";
}

TEST_F(UiDrawTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SpriteMeta meta;
    meta.PixelsPerUnit = 50;
    auto sprite = Sprite::Create(Texture::FromSurface(surface), meta);

    Image* native = MakeRectWith<Image>(Root, "Native", {10, 10}, {0, 500});
    native->SetSprite(sprite);
    native->SetNativeSize();
    EXPECT_TRUE(RectNear(native->GetRectTransform()->Rect(), {-100, -50, 200, 100}))
        << "at 50 pixels a unit the sprite is twice its pixel size in canvas units";

    Image* kept = MakeRectWith<Image>(Root, "Kept", {400, 400});
    kept->SetSprite(sprite);
    kept->SetPreserveAspect(true);
    const FramePixels p = Frame();
    // 400 × 200 in the middle of the 400 × 400 rectangle: 100 × 50 pixels around (135, 240).
    EXPECT_TRUE(Near(p.At(135 + 45, 240 + 20), RED));
    EXPECT_TRUE(Near(p.At(135, 240 + 30), BLACK)) << "above and below the kept proportions stays empty";
    EXPECT_TRUE(Near(p.At(135, 240 - 30), BLACK));
}

TEST_F(UiDrawTest, LinesBelowTheRectangleAreLeftOutUnlessTheTextOverflows) {
    Text* label = MakeRectWith<Text>(Root, "Label", {1000, 200});
    label->SetFontSize(80);
    label->SetText("one\ntwo\nthree\nfour");
    label->SetColor(Color::Hex(0xFF0000));
    // The bright rows of the frame below the rectangle's bottom edge (pixel row 265).
    auto inkBelow = [this] {
        const FramePixels p = Frame();
        int rows = 0;
        for (int y = 266; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x)
                if (p.At(x, y).R > 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_EQ(inkBelow(), 0);
    label->SetVerticalOverflow(VerticalOverflow::Overflow);
    EXPECT_GT(inkBelow(), 20);
}

} // namespace

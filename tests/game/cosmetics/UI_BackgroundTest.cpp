/*
 * Checks that the strip under the main background is resized for the screen's shape, both when the
 * size is calculated directly and when a theme is changed. Sizes and edges are measured in world
 * space from the two sprite renderers, so the tests check what is drawn as well as the computed
 * number.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/cosmetics/CosmeticsScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

class UI_BackgroundTest : public CosmeticsScene {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open());
        // The renderers get their sprites from a viewed theme, and the measurements below need
        // both sprites.
        Themes->ViewTheme(5);
        Main = Root->Find("Background/Main")->GetComponent<Engine::SpriteRenderer>();
        Strip = Root->Find("Background/Bot")->GetComponent<Engine::SpriteRenderer>();
        ASSERT_TRUE(Main->GetSprite() && Strip->GetSprite());
    }
    void TearDown() override {
        // The screen size is shared by the whole process, so it is put back for the tests that
        // follow.
        Engine::Screen::SetSize(Engine::Screen::DEFAULT_WIDTH, Engine::Screen::DEFAULT_HEIGHT);
    }

    // The strip's height in pixels of the main background, whatever the scene's scale.
    float StripHeightInBackgroundPixels() const {
        return Strip->WorldSize().y / Main->WorldSize().y * UI_Background::BG_HEIGHT;
    }
    static float BottomEdge(const Engine::SpriteRenderer& image) {
        // The pivot is a fraction of the height counted from the bottom: with y 3, height 10 and
        // pivot 0.5 the edge is at 3 - 5 = -2.
        return image.GetNode()->WorldPosition().y - image.GetSprite()->Pivot().y * image.WorldSize().y;
    }
    static float TopEdge(const Engine::SpriteRenderer& image) {
        return BottomEdge(image) + image.WorldSize().y;
    }

    Engine::SpriteRenderer* Main = nullptr;
    Engine::SpriteRenderer* Strip = nullptr;
};

TEST_F(UI_BackgroundTest, TheStripGrowsWithTallerScreensAndHangsUnderTheBackground) {
    const float stripPixels = static_cast<float>(Strip->GetSprite()->Region().H);
    // The expected heights below are worked out from a 240 pixel strip, so other art would make
    // them wrong.
    ASSERT_EQ(stripPixels, 240.0f);
    const float width = Strip->WorldSize().x;
    struct Case {
        int ScreenWidth;
        int ScreenHeight;
        float StripHeight;
    };
    // The height scales with the screen's height over width, relative to 1920/1080. For 1080x2340
    // that is 240 * 2340 / 1920 = 292.5, and the wider 1536x2048 gives 240 * 0.75 = 180.
    for (const Case c : {Case{1080, 1920, 240.0f}, Case{1080, 2340, 292.5f}, Case{1536, 2048, 180.0f}}) {
        SCOPED_TRACE(std::to_string(c.ScreenWidth) + "x" + std::to_string(c.ScreenHeight));
        Engine::Screen::SetSize(c.ScreenWidth, c.ScreenHeight);
        Background->CalculateSizeRect(stripPixels);
        EXPECT_FLOAT_EQ(UI_Background::StripHeight(stripPixels), c.StripHeight);
        EXPECT_NEAR(StripHeightInBackgroundPixels(), c.StripHeight, 0.01f);
        EXPECT_NEAR(TopEdge(*Strip), BottomEdge(*Main), 1e-4f);
        EXPECT_FLOAT_EQ(Strip->WorldSize().x, width);
    }
}

TEST_F(UI_BackgroundTest, ChangingThemeSizesTheStripForTheScreen) {
    Engine::Screen::SetSize(1080, 2340);
    // The screen is set first, because viewing the theme does the sizing with no further call.
    Themes->ViewTheme(0);
    EXPECT_EQ(Strip->GetSprite(), Themes->CurrentAsset().botOffsetSprite);
    EXPECT_NEAR(StripHeightInBackgroundPixels(), 292.5f, 0.01f);
    EXPECT_NEAR(TopEdge(*Strip), BottomEdge(*Main), 1e-4f);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

/*
 * Measures and wraps text with real fonts and checks widths, advances, line counts and heights.
 * Exact glyph sizes are not written down: expectations compare one measurement with another, so
 * they hold for whichever font is the default. Results are read straight after a setter, with no
 * frame run in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

class TextTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiTypes();
        // Fonts are looked up by paths under this root, which the build must define.
        Resources::SetRoot(PURRVALE_ASSETS_DIR);
        Label = MakeRectWith<Text>(MakeCanvas()->GetNode(), "Label", {400, 300});
        // A fixed size to compare with, as one test doubles it to 80.
        Label->SetFontSize(40);
    }
    Text* Label = nullptr;
};

TEST_F(TextTest, PreferredWidthGrowsWithTheStringAndTheSize) {
    const float one = Label->PreferredWidth("Meow");
    EXPECT_GT(one, 40);
    EXPECT_GT(Label->PreferredWidth("Meow meow"), one + Label->PreferredWidth(" "));
    EXPECT_EQ(Label->PreferredWidth(""), 0);
    // Line feeds break: the widest line counts.
    EXPECT_FLOAT_EQ(Label->PreferredWidth("Meow\nMe"), one);
    Label->SetFontSize(80);
    // Twice the size need not give exactly twice the width, so 5% of the single width is allowed
    // either way.
    EXPECT_NEAR(Label->PreferredWidth("Meow"), 2 * one, one * 0.05f);
}

TEST_F(TextTest, AdvancesAddUpToThePreferredWidthOneCharacterEach) {
    const std::string title = "Für Elise, Wave";
    std::vector<CharacterAdvance> advances;
    Label->CharacterAdvances(title, advances);
    ASSERT_EQ(advances.size(), 15u) << "ü is one character of two bytes";
    // ByteEnd is the offset just past the character: one byte for F and two for ü make 3.
    EXPECT_EQ(advances[1].ByteEnd, 3u);
    EXPECT_EQ(advances.back().ByteEnd, title.size());
    const float sum =
        std::accumulate(advances.begin(), advances.end(), 0.0f,
                        [](float total, const CharacterAdvance& a) { return total + a.Advance; });
    // Any adjustment between neighbouring letters must therefore be in the advances as well as in
    // the width.
    EXPECT_NEAR(sum, Label->PreferredWidth(title), 1e-3f);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsWithinTheRectWidth) {
    RectTransform* rect = Label->GetRectTransform();
    Label->SetText("the quick brown cat jumps");
    // Room for exactly three words: the fourth goes to the next line, with the fifth.
    rect->SetSizeDelta({Label->PreferredWidth("the quick brown") + 1, 300});
    EXPECT_EQ(Label->LineCount(), 2u);
    rect->SetSizeDelta({Label->PreferredWidth("the quick brown cat jumps") + 1, 300});
    EXPECT_EQ(Label->LineCount(), 1u);
    // At the widest word's width no two of these words fit side by side, so five words make five
    // lines.
    float widestWord = 0;
    for (const char* word : {"the", "quick", "brown", "cat", "jumps"})
        widestWord = std::max(widestWord, Label->PreferredWidth(word));
    rect->SetSizeDelta({widestWord + 1, 300});
    EXPECT_EQ(Label->LineCount(), 5u);
    const float fiveLines = Label->PreferredHeight();

    Label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    EXPECT_EQ(Label->LineCount(), 1u);
    // One line times five may differ from the measured five by up to one line's height.
    EXPECT_NEAR(Label->PreferredHeight() * 5, fiveLines, Label->PreferredHeight()) << "line heights add up";

    // A single word wider than the rectangle is broken between its characters.
    Label->SetHorizontalOverflow(HorizontalWrap::Wrap);
    Label->SetText("Meeeeeeeeeeeeeeeeeeeeeeeeeeeeeeow");
    EXPECT_GE(Label->LineCount(), 2u);
}

TEST_F(TextTest, AMissingFontFallsBackToTheDefault) {
    // The label still has the font it started with, so this is the width the fallback must give.
    const float withDefault = Label->PreferredWidth("Purr");
    Label->SetFontPath("Fonts/NoSuchFont");
    EXPECT_FLOAT_EQ(Label->PreferredWidth("Purr"), withDefault);
    // A path that does exist must work after one that failed.
    Label->SetFontPath("Fonts/Comfortaa-Regular");
    EXPECT_GT(Label->PreferredWidth("Purr"), 0);
}

} // namespace

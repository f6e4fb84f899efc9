#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextUtils.h"
#include "game/ui/UITextSlide.h"
#include "tests/game/ui/PopupFixture.h"

namespace Quillfen::Purrvale::UI {
namespace {

// A title label of a song row, 450 wide, in a canvas of its own.
class TextFittingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        Engine::Node* canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::Node* area = Engine::Node::Create("TitleArea", canvas);
        Engine::RectTransform::Require(*area).SetSizeDelta({WIDTH, 80});
        Engine::Node* label = Engine::Node::Create("Title", area);
        auto& rect = Engine::RectTransform::Require(*label);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        Title = label->AddComponent<Engine::Text>();
        Title->SetFontSize(54);
        Title->SetHorizontalOverflow(Engine::HorizontalWrap::Overflow);
        Area = area;
    }

    static constexpr float WIDTH = 450;
    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    Engine::Node* Area = nullptr;
    Engine::Text* Title = nullptr;
};

TEST_F(TextFittingTest, ATitleThatFitsIsKeptAndALongerOneEndsInAnEllipsisWithinTheWidth) {
    EXPECT_EQ(TextUtils::EllipsisText(*Title, "Twinkle Paws", WIDTH), "Twinkle Paws");
    EXPECT_EQ(TextUtils::EllipsisText(*Title, "", WIDTH), "");

    const std::string longName = "When the Saints Go Marching In";
    ASSERT_GT(TextUtils::PreferredWidth(*Title, longName), WIDTH);
    // Every width from far too small to nearly enough: the result is the longest start of
    // the name that fits with "...", never cut inside a letter (è is two bytes).
    for (const std::string& name : {longName, std::string("Frère Jacques, Frère Jacques, dormez-vous")}) {
        std::size_t lastKept = 0;
        for (float width = 40; width < TextUtils::PreferredWidth(*Title, name); width += 7) {
            const std::string shown = TextUtils::EllipsisText(*Title, name, width);
            ASSERT_GE(shown.size(), 3u);
            ASSERT_EQ(shown.substr(shown.size() - 3), "...") << width;
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << shown;
            EXPECT_LE(TextUtils::PreferredWidth(*Title, shown), width + 0.5f) << shown;
            EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80)
                << "cut inside a letter: " << shown;
            // One more letter would not have fitted.
            const std::size_t next =
                kept.size() + (static_cast<unsigned char>(name[kept.size()]) >= 0xC0 ? 2 : 1);
            EXPECT_GT(TextUtils::PreferredWidth(*Title, name.substr(0, next) + "..."), width - 0.5f) << shown;
            EXPECT_GE(kept.size(), lastKept);
            lastKept = kept.size();
        }
    }
    // A width of 0 is the label's own.
    EXPECT_EQ(TextUtils::EllipsisText(*Title, longName, 0), TextUtils::EllipsisText(*Title, longName, WIDTH));
}

class MarqueeTest : public TextFittingTest {
  protected:
    void SetUp() override {
        TextFittingTest::SetUp();
        Engine::Node* node = Engine::Prefab::Instantiate("Mewtune/Prefabs/UITextSlide", Area);
        ASSERT_NE(node, nullptr);
        Slide = node->GetComponent<UITextSlide>();
        Game.StepFrames(1);
    }
    UITextSlide* Slide = nullptr;
};

TEST_F(MarqueeTest, ALongTitleSlidesLeftEndlesslyWithAPauseEachTimeACopyIsBackInPlace) {
    const std::string name = "When the Saints Go Marching In";
    Slide->StartSlide(Title, name);
    const float pass = Slide->PreferredWidthOfPass();
    EXPECT_FLOAT_EQ(pass, TextUtils::PreferredWidth(*Title, name) + 150);
    EXPECT_FALSE(Title->Enabled()) << "the label hides behind the marquee";
    EXPECT_EQ(Slide->CopyX(0), 0);
    EXPECT_EQ(Slide->CopyX(1), pass);

    Game.StepSeconds(1.0);
    EXPECT_NEAR(Slide->CopyX(0), -66, 1.2);
    EXPECT_NEAR(Slide->CopyX(1), pass - 66, 1.2);

    // The following copy arrives at 0 after pass / 66 s and stays for 1.5 s.
    const double arrive = pass / 66.0;
    Game.StepFrames(static_cast<int>(std::ceil((arrive - 1.0) * 60)) + 1);
    EXPECT_EQ(Slide->CopyX(1), 0);
    EXPECT_FALSE(Slide->IsSliding());
    Game.StepSeconds(1.4);
    EXPECT_EQ(Slide->CopyX(1), 0);
    // Then the roles swap: the copy in place leads and the other waits behind it.
    Game.StepSeconds(0.2);
    EXPECT_TRUE(Slide->IsSliding());
    EXPECT_LT(Slide->CopyX(0), 0);
    EXPECT_GT(Slide->CopyX(1), pass - 66 * 0.2);

    Slide->StopSlide();
    EXPECT_TRUE(Title->Enabled());
    EXPECT_FALSE(Slide->IsSliding());
    const float stopped = Slide->CopyX(0);
    Game.StepSeconds(0.5);
    EXPECT_EQ(Slide->CopyX(0), stopped);
}

TEST_F(MarqueeTest, ATitleThatFitsKeepsItsLabelAndTheMarqueeHides) {
    Slide->StartSlide(Title, "When the Saints Go Marching In");
    // Moving on to a short title gives the first label back and shows nothing sliding.
    Slide->StartSlide(Title, "Twinkle Paws");
    EXPECT_TRUE(Title->Enabled());
    EXPECT_FALSE(Slide->GetNode()->ActiveSelf());
    EXPECT_FALSE(Slide->IsStandingIn());
}

} // namespace
} // namespace Quillfen::Purrvale::UI

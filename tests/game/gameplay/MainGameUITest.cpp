/*
 * Exercises the gameplay HUD prefab by itself, with no run behind it. The fixture boots an offline
 * game, puts the prefab in a fresh canvas, sets the current song and calls PrepareNewGame(); each
 * test then calls the HUD's methods directly and reads texts, visibility, scale and fill back from
 * its nodes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/gameplay/MT_MainGameUI.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// The shipped HUD in a canvas of its own, prepared for a run of a known song.
class MainGameUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        Engine::Node* canvas = Engine::Node::Create("HudCanvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Root = Engine::Prefab::Instantiate("Mewtune/Prefabs/MainGameUI", canvas, &error);
        ASSERT_NE(Root, nullptr) << error;
        Hud = Root->GetComponent<MT_MainGameUI>();
        ASSERT_NE(Hud, nullptr);
        SongDataModel song;
        song.Name = "Paper Moon";
        song.Author = "Lin Ora";
        // The song has to be current before PrepareNewGame(), after which the HUD is expected to
        // show its name and author.
        GameManager::Instance()->CurrentSong = song;
        Game.StepFrames(1);
        Hud->PrepareNewGame();
    }

    // A missing path is reported as a failure but still returned as null, and the helpers below
    // use the result unchecked.
    Engine::Node* At(std::string_view path) const {
        Engine::Node* node = Root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextAt(std::string_view path) const {
        return At(path)->GetComponent<Engine::Text>()->GetText();
    }
    bool Shown(std::string_view path) const { return At(path)->ActiveInHierarchy(); }
    float ScoreScale() const { return At("Score")->LocalScale().x; }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    Engine::Node* Root = nullptr;
    MT_MainGameUI* Hud = nullptr;
};

TEST_F(MainGameUITest, BeforePlayShowsTheSongAndDuringPlayTheScore) {
    EXPECT_EQ(TextAt("SongName"), "Paper Moon");
    EXPECT_EQ(TextAt("SongAuthor"), "Lin Ora");
    EXPECT_TRUE(Shown("SongName"));
    EXPECT_TRUE(Shown("SongAuthor"));
    EXPECT_FALSE(Shown("Score"));

    Hud->DisplaySongInfo(false, true);
    EXPECT_FALSE(Shown("SongName"));
    EXPECT_FALSE(Shown("SongAuthor"));
    EXPECT_TRUE(Shown("Score"));

    // While the shop is open nothing of it shows.
    Hud->DisplaySongInfo(false, false);
    EXPECT_FALSE(Shown("Score"));
    EXPECT_FALSE(Shown("SongName"));
}

TEST_F(MainGameUITest, EveryPointPunchesTheScoreAndAPunchInFlightStartsAgain) {
    Hud->DisplaySongInfo(false, true);
    Hud->UpdateScore(1250);
    EXPECT_EQ(TextAt("Score"), "1250");
    Game.StepSeconds(0.05);
    EXPECT_NE(ScoreScale(), 1.0f) << "the score should be punching";

    // Halfway through, the next point restarts the punch: it runs its full length again.
    Game.StepSeconds(0.05);
    Hud->UpdateScore(1251);
    EXPECT_EQ(TextAt("Score"), "1251");
    // The second punch began 0.1 s after the first. At 0.15 s it must still run and at 0.25 s it
    // must be over; a punch that was not restarted would be 0.25 s old already at the first of
    // these checks.
    Game.StepSeconds(0.15);
    EXPECT_NE(ScoreScale(), 1.0f) << "a restarted punch should still run";
    Game.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(ScoreScale(), 1.0f);
    EXPECT_FLOAT_EQ(At("Score")->LocalScale().y, 1.0f);
}

TEST_F(MainGameUITest, TheMarkerRidesTheHeadOfTheProgressFill) {
    // The fill's full width is the scale for the marker: on a fill 400 wide, 0.25 puts the head at
    // x = 100.
    const float width = Engine::RectTransform::Require(*At("Progress/Fill")).Rect().W;
    ASSERT_GT(width, 0);
    auto* fill = At("Progress/Fill")->GetComponent<Engine::Image>();
    auto& head = Engine::RectTransform::Require(*At("Progress/Fill/Head"));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    EXPECT_FLOAT_EQ(head.AnchoredPosition().x, 0);

    for (float percent : {0.25f, 0.5f, 1.0f}) {
        Hud->UpdateSongSlide(percent);
        EXPECT_FLOAT_EQ(fill->FillAmount(), percent);
        EXPECT_FLOAT_EQ(head.AnchoredPosition().x, width * percent);
        EXPECT_FLOAT_EQ(head.AnchoredPosition().y, 0);
    }
}

TEST_F(MainGameUITest, StarsShowOneByOneAndStayUntilTheNextRun) {
    const auto star = [this](int i) { return Shown("Progress/StarSlot" + std::to_string(i) + "/Star"); };
    EXPECT_FALSE(star(0) || star(1) || star(2));
    Hud->DisplayStar(0);
    EXPECT_TRUE(star(0));
    EXPECT_FALSE(star(1));
    Hud->DisplayStar(1);
    // There are slots 0 to 2, so 3 and -1 are out of range and must change nothing, which the
    // third star staying hidden confirms.
    Hud->DisplayStar(3);
    Hud->DisplayStar(-1);
    EXPECT_TRUE(star(0) && star(1));
    EXPECT_FALSE(star(2));

    // Moves the bar away from 0 first, so that the zero found after PrepareNewGame() shows a real
    // reset.
    Hud->UpdateSongSlide(0.9f);
    Hud->PrepareNewGame();
    EXPECT_FALSE(star(0) || star(1));
    EXPECT_FLOAT_EQ(At("Progress/Fill")->GetComponent<Engine::Image>()->FillAmount(), 0);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

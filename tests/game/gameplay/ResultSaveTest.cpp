/*
 * Finishes runs with chosen stars, score, bonus and key progress, then checks what the result
 * scene writes to the profile and the prefs and what it shows. Finish sets the run's values, loads
 * the scene and steps two frames; FinishOpening steps past the lock; PlayOut lets the stars and
 * the coin count end. Stored values can be read early, shown amounts only after PlayOut. Coins,
 * stars collected and event counts are compared with readings taken before the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/RigRenderer.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_ResultController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/analytics/TrackingEventName.h"
#include "tests/game/gameplay/ResultScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using ResultSaveTest = ResultScene;

TEST(ResultCoinReward, PaysByStarsWithTheEndGameBonusCappedAtThree) {
    struct Case {
        int Stars, Bonus, Coins;
    };
    // The base pay is 20, 50, 80 or 140 coins for zero to three stars, and the bonus is added at
    // three stars only: one star with a bonus of 9 still pays 50. With three stars, 140 + 12 gives
    // 152, while 140 + 35 would be 175 and stops at 160. Star counts outside the range pay as the
    // nearest end, so 5 pays as 3 and -1 as 0.
    for (const Case& c : {Case{0, 0, 20}, Case{1, 9, 50}, Case{2, 9, 80}, Case{3, 0, 140}, Case{3, 12, 152},
                          Case{3, 20, 160}, Case{3, 35, 160}, Case{5, 0, 140}, Case{-1, 0, 20}}) {
        EXPECT_EQ(MT_ResultController::CoinReward(c.Stars, c.Bonus), c.Coins)
            << c.Stars << " stars, " << c.Bonus;
    }
}

TEST_F(ResultSaveTest, AThreeStarRunPaysItsCoinsKeepsItsBestAndShowsIt) {
    const int coins = Profile().Coin();
    const int starsCollected = Profile().StarCollected();
    const int ends = Logged(TrackingEventName::SONG_END);
    const int completions = Logged(TrackingEventName::SONG_COMPLETED);
    // Set before the scene loads, because the winning cat's skin is checked without stepping past
    // the opening.
    CatSkinController::CurrentSkin = "calico";
    MT_ResultController* result = Finish({.Stars = 3, .Score = 900, .BonusCoin = 12});
    ASSERT_NE(result, nullptr);

    // Nothing has stepped past the opening yet: the payment, the bests and both events must be in
    // place within the scene's first frames, before the count is shown.
    EXPECT_EQ(Profile().Coin(), coins + 152);
    EXPECT_EQ(Profile().Music_GetStarTaked(MODE, SONG_ID), 3);
    EXPECT_EQ(Profile().StarCollected(), starsCollected + 3);
    EXPECT_EQ(Profile().Music_GetHighscoreTaked(MODE, SONG_ID), 900);
    EXPECT_EQ(TextAt("Canvas/SongName"), "Paper Moon");
    EXPECT_TRUE(Engine::SceneManager::FindNode("Cat/Win")->ActiveSelf());
    EXPECT_FALSE(Engine::SceneManager::FindNode("Cat/Lose")->ActiveSelf());
    EXPECT_EQ(Engine::SceneManager::FindNode("Cat/Win")->GetComponent<Engine::RigRenderer>()->Skin(),
              "calico");
    EXPECT_EQ(Logged(TrackingEventName::SONG_END), ends + 1);
    EXPECT_EQ(Logged(TrackingEventName::SONG_COMPLETED), completions + 1);
    FinishOpening(*result);
    PlayOut();
    EXPECT_EQ(TextAt("Canvas/CoinReward/Amount"), "+152");
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(ResultSaveTest, AZeroStarRunEarnsTwentyCoinsAndKeepsNothingElse) {
    const int coins = Profile().Coin();
    const int ends = Logged(TrackingEventName::SONG_END);
    const int completions = Logged(TrackingEventName::SONG_COMPLETED);
    MT_ResultController* result = Finish({.Stars = 0, .Score = 5000, .NoteCount = 12, .Keys = 1});
    ASSERT_NE(result, nullptr);
    FinishOpening(*result);

    EXPECT_EQ(Profile().Coin(), coins + 20);
    EXPECT_EQ(Profile().Music_GetStarTaked(MODE, SONG_ID), 0);
    // The score of 5000 beats the stored 0 and is still dropped, because a run without a star
    // records no high score.
    EXPECT_EQ(Profile().Music_GetHighscoreTaked(MODE, SONG_ID), 0);
    EXPECT_EQ(FirstJoinFlag(), 0) << "a run without a star is still a first join";
    PlayOut();
    EXPECT_EQ(TextAt("Canvas/CoinReward/Amount"), "+20");
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_TRUE(Engine::SceneManager::FindNode("Cat/Lose")->ActiveSelf());
    EXPECT_EQ(Logged(TrackingEventName::SONG_END), ends + 1);
    // A lost run logs the end of the song but not its completion, so this count must stay where it
    // was.
    EXPECT_EQ(Logged(TrackingEventName::SONG_COMPLETED), completions);
    // Key progress is kept whatever the stars.
    EXPECT_EQ(Profile().MT_NoteCount(), 12);
    EXPECT_EQ(Profile().MT_KeyCollected(), 1);
}

TEST_F(ResultSaveTest, StarsAndHighScoreAreStoredOnlyWhenTheyImprove) {
    // Stores a best of two stars and 500 points, so that the next two runs each beat one value and
    // miss the other.
    Profile().Music_TakeStar(MODE, SONG_ID, 2);
    Profile().Music_TakeHighscore(MODE, SONG_ID, 500);
    const int starsCollected = Profile().StarCollected();

    // Fewer stars, better score: the score is kept, the stars are not.
    FinishOpening(*Finish({.Stars = 1, .Score = 900}));
    EXPECT_EQ(Profile().Music_GetStarTaked(MODE, SONG_ID), 2);
    EXPECT_EQ(Profile().StarCollected(), starsCollected);
    EXPECT_EQ(Profile().Music_GetHighscoreTaked(MODE, SONG_ID), 900);

    // More stars, worse score: the other way round; only the new star is counted.
    FinishOpening(*Finish({.Stars = 3, .Score = 300, .BonusCoin = 25}));
    EXPECT_EQ(Profile().Music_GetStarTaked(MODE, SONG_ID), 3);
    // Going from two stars to three adds 3 - 2 = 1 to the total; adding the run's full three would
    // count two stars twice.
    EXPECT_EQ(Profile().StarCollected(), starsCollected + 1);
    EXPECT_EQ(Profile().Music_GetHighscoreTaked(MODE, SONG_ID), 900);
}

TEST_F(ResultSaveTest, TheOpeningHidesTheLoadingOverlayKeptUpThroughTheSceneChange) {
    UILoadingScreen::Instance()->OnLoadingScreen(true);
    MT_ResultController* result = Finish({.Stars = 2});
    ASSERT_NE(result, nullptr);
    // Finish steps only a couple of frames, so the overlay has to outlive the scene load and go
    // away during the opening.
    EXPECT_TRUE(UILoadingScreen::Instance()->IsLoading());
    FinishOpening(*result);
    EXPECT_FALSE(UILoadingScreen::Instance()->IsLoading());
}

TEST_F(ResultSaveTest, TheOpeningSavesTheKeyProgressAndEndsTheFirstJoinOnAStar) {
    ASSERT_EQ(FirstJoinFlag(), 0);
    const int coins = Profile().Coin();
    FinishOpening(*Finish({.Stars = 1, .Score = 120, .NoteCount = 37, .Keys = 2}));
    EXPECT_EQ(Profile().Coin(), coins + 50);
    EXPECT_EQ(Profile().MT_NoteCount(), 37);
    EXPECT_EQ(Profile().MT_KeyCollected(), 2);
    EXPECT_EQ(FirstJoinFlag(), 1);

    // The next run's result writes its own progress over it.
    FinishOpening(*Finish({.Stars = 0, .NoteCount = 3, .Keys = 0}));
    // The stored count is replaced, not added to: after 37 and then 3 it reads 3, not 40.
    EXPECT_EQ(Profile().MT_NoteCount(), 3);
    EXPECT_EQ(FirstJoinFlag(), 1) << "the flag is never cleared again";
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

/*
 * Plays small charts in a live gameplay scene and checks how a run scores, loses, pauses and ends.
 * A GameplayScene is built from a chart, StartGame sets the run going, and the test then steps
 * frames or seconds itself until the moment it wants to look at. Eating is done through Bite or
 * the scene's EatFirstGroup instead of by steering the cat. The song does not start with StartGame
 * but with the first tile eaten, so tests that read the song's clock bite first. A lost run may
 * leave the scene, which is why waits test IsLive or the run's state as they step.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ObjectPool.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/scenes/SceneID.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;
using State = GameController::GameState;

namespace {

constexpr int RESULT = static_cast<int>(SceneID::GameResult);

float SongTime() {
    return SoundManager::Instance()->GetCurrentSongTime();
}

// What the cat does when it eats one tile of a group: a group eaten whole leaves play.
void Bite(GameplayScene& scene, Engine::Node* tile) {
    // The component, its group and its score are all fetched before DestroyNote, so nothing is
    // read from the tile once it has been removed.
    auto* food = tile->GetComponent<TileController>();
    TileGroup* group = scene.Run->FindGroup(tile->Parent()->Name());
    const int score = food->Score;
    scene.Run->DestroyNote(food);
    scene.Run->UpdateScore(score);
    // Score holds what is still uneaten. A stack of three one-point tiles goes 3, 2, 1, 0, and the
    // bite that reaches 0 takes the group out of play.
    group->Score -= score;
    if (group->Score <= 0)
        scene.Run->DestroyGroup(group);
}

// Its first group leaves play untouched: the cat stands in the middle, and the first group
// is always in the left lane.
TEST(RunTest, AnUntouchedMissWithNoScoreEndsTheRunAtOnceButAFirstRunIsOfferedTheDrop) {
    // The same miss is played twice, as a returning player and as a first run, because only
    // FirstJoin decides between the result screen and the staged drop when the score is 0.
    for (bool firstJoin : {false, true}) {
        GameplayScene scene(GameplayScene::EvenChart(12), {.FirstJoin = firstJoin});
        scene.Run->StartGame();
        Engine::ObjectPool* pool = scene.Notes->Pool();
        // IsLive has to come first: in the returning player's case the miss ends the scene, and
        // Run may be read only while the scene is live.
        while (scene.IsLive() && scene.Run->CurrentState() == State::Playing)
            scene.Game.StepFrames(1);
        EXPECT_EQ(scene.Game.Report().Misses, 1);
        EXPECT_EQ(scene.Game.Report().Ended, "lost");
        if (!firstJoin) {
            EXPECT_FALSE(scene.IsLive()) << "straight to the result screen";
            EXPECT_EQ(GameplayScene::NextScene(), RESULT);
        }
        if (!firstJoin)
            continue;
        // The missed group drops as food, then comes back where it was.
        TileGroup* missed = scene.FirstGroup();
        // Taken at the moment of the miss, before the drop is played, to compare with the place
        // the group returns to.
        const Engine::Vec3 before = missed->GetNode()->LocalPosition();
        EXPECT_EQ(pool->SpawnedCount("FoodDrop"), 1);
        // The two steps bracket the group's return: at 1.4 s it is still hidden, at 1.6 s it is
        // back and the offer is up.
        scene.Game.StepSeconds(1.4);
        ASSERT_TRUE(scene.IsLive());
        EXPECT_FALSE(missed->GetNode()->ActiveSelf());
        scene.Game.StepSeconds(0.2);
        ASSERT_TRUE(scene.IsLive());
        EXPECT_EQ(missed->GetNode()->LocalPosition(), before);
        Engine::Node* offer = Engine::SceneManager::FindNode("PopupLayer/Popups/MT_UI_PopUp_Continue");
        EXPECT_TRUE(offer && offer->ActiveInHierarchy()) << "the continue is offered";
        EXPECT_EQ(scene.Run->CurrentState(), State::GameOver);
    }
}

TEST(RunTest, AMissAfterScoringIsStagedEvenOutsideTheFirstRun) {
    GameplayScene scene(GameplayScene::EvenChart(12));
    scene.Run->StartGame();
    // The point is given without eating a tile, so the first group is still there to be missed
    // while the score is no longer 0.
    scene.Run->UpdateScore(1);
    ASSERT_TRUE(scene.StepUntil(State::GameOver));
    EXPECT_EQ(scene.Notes->Pool()->SpawnedCount("FoodDrop"), 1);
    scene.Game.StepSeconds(1.0);
    EXPECT_TRUE(scene.IsLive());
}

TEST(RunTest, APassedKeyShrinksAwayAndLeavesPlayWithoutAMiss) {
    // One group short of a key: the first group holds it, in the left lane, away from the cat.
    GameplayScene scene(GameplayScene::EvenChart(12, 1.0f), {.KeyProgress = 89});
    Engine::Node* key = scene.Run->FirstTile();
    ASSERT_TRUE(scene.Notes->IsKey(*key));
    scene.Run->StartGame();
    // FirstTile stops naming the key once it has passed. That is earlier than leaving play:
    // GroupsLeftPlay is still 0 half a second later.
    while (scene.Run->FirstTile() == key)
        scene.Game.StepFrames(1);
    EXPECT_LT(key->WorldPosition().y, scene.Run->PosDieY());

    scene.Game.StepSeconds(0.5);
    EXPECT_TRUE(scene.Notes->IsKey(*key)) << "it waits, then shrinks";
    EXPECT_EQ(scene.Run->GroupsLeftPlay(), 0);
    // This makes 0.7 s since the key passed, enough for the wait and the shrink. Only now does its
    // group count as gone, and still without a miss.
    scene.Game.StepSeconds(0.2);
    EXPECT_FALSE(scene.Notes->IsKey(*key));
    EXPECT_EQ(scene.Run->GroupsLeftPlay(), 1);
    EXPECT_EQ(scene.Run->Misses(), 0);
    EXPECT_EQ(scene.Run->CurrentState(), State::Playing);
}

TEST(RunTest, AStackTheCatStartedIsFinishedAtTheMissLineWithoutTheRestOfItsScore) {
    // A stack of three first, in the left lane, away from the cat.
    std::vector<EventNoteData> events = {{.StartTime = 1.0f, .EndTime = 2.4f}};
    // Eleven short events follow at 3.0, 4.0 and so on up to 13.0 s, each 0.2 s long, against 1.4
    // s for the one that becomes the stack.
    for (int i = 0; i < 11; ++i)
        events.push_back({.StartTime = 3.0f + i, .EndTime = 3.2f + i});
    GameplayScene scene(GameplayScene::Chart(events));
    TileGroup* stack = scene.FirstGroup();
    ASSERT_EQ(stack->TotalScore, 3);
    scene.Run->StartGame();
    Bite(scene, scene.Run->FirstTile());

    // Kept while the stack is still in play, so the last check can tell that the front tile
    // belongs to the next group.
    Engine::Node* second = scene.Groups().at(1)->GetNode();
    // The state is part of the condition so that a miss ends the wait and fails the check after
    // it.
    while (scene.Run->GroupsLeftPlay() == 0 && scene.Run->CurrentState() == State::Playing)
        scene.Game.StepFrames(1);
    EXPECT_EQ(scene.Run->CurrentState(), State::Playing);
    EXPECT_EQ(scene.Run->GroupsLeftPlay(), 1);
    // Only the bitten point counts. The other two of the stack's three are neither scored nor
    // treated as a miss.
    EXPECT_EQ(scene.Run->CurrentScore(), 1);
    EXPECT_EQ(scene.Run->Misses(), 0);
    EXPECT_EQ(scene.Run->FirstTile()->Parent(), second);
}

TEST(RunTest, StarsComeAtFixedFractionsOfTwentyGroupsAndTheLastStartsTheCoinPhase) {
    GameplayScene scene(GameplayScene::EvenChart(20));
    scene.Run->StartGame();
    Bite(scene, scene.Run->FirstTile());
    // Shows that the bite set the song going, without which finding the clock at 0 at the end
    // would prove nothing.
    ASSERT_GT(SongTime(), 0.5f);
    // Indexed by groups gone from play. Of twenty, the first star comes at 4 (a fifth), the second
    // at 10 (half) and the third at 20 (all).
    const int starsAfter[21] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3};
    auto starsShown = [] {
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            shown += Engine::SceneManager::FindNode("Canvas/MainGameUI/Progress/StarSlot" +
                                                    std::to_string(i) + "/Star")
                         ->ActiveSelf();
        return shown;
    };
    // Starts at 2 because the bite above already took the first group out.
    for (int left = 2; left <= 20; ++left) {
        scene.EatFirstGroup();
        EXPECT_EQ(scene.Run->CurrentStar(), starsAfter[left]) << left << " groups left play";
        EXPECT_EQ(starsShown(), starsAfter[left]) << "the HUD shows each star won";
        EXPECT_FLOAT_EQ(scene.Run->SongPercent(), left / 20.0f);
        EXPECT_EQ(scene.Run->IsCollectingEndgameReward(), left == 20);
    }
    EXPECT_EQ(SongTime(), 0.0f) << "the coin phase stops the song";
}

TEST(RunTest, AChartTooShortForEachThresholdStillEndsWithEveryStar) {
    GameplayScene scene(GameplayScene::EvenChart(2));
    scene.Run->StartGame();
    TileGroup* first = scene.FirstGroup();
    scene.Run->DestroyGroup(first);
    // Repeats the same group on purpose: counted twice it would make 2 of 2 and finish the chart
    // early.
    scene.Run->DestroyGroup(first);
    EXPECT_EQ(scene.Run->GroupsLeftPlay(), 1) << "a group leaves play once";
    // Half of two groups gives one star, though half of twenty gives two. The last group then
    // brings the two still missing, from 1 to 3.
    EXPECT_EQ(scene.Run->CurrentStar(), 1);
    scene.EatFirstGroup();
    EXPECT_EQ(scene.Run->CurrentStar(), 3);
    EXPECT_TRUE(scene.Run->IsCollectingEndgameReward());
}

TEST(RunTest, APauseRewindsTheFieldAndTheNextTouchAndTileResumeTheSong) {
    GameplayScene scene(GameplayScene::EvenChart(12));
    scene.Run->StartGame();
    scene.Game.StepSeconds(0.5);
    Engine::Node* tile = scene.Run->FirstTile();
    Bite(scene, tile);
    scene.Game.StepSeconds(0.5);

    scene.Game.SendToBackground();
    EXPECT_EQ(scene.Run->CurrentState(), State::Pause);
    scene.Game.StepSeconds(0.5);
    // Read after the rewind has had half a second, so the later comparison checks that the clock
    // stands still, not where it stopped.
    const float paused = SongTime();
    Engine::Node* next = scene.Run->FirstTile();
    EXPECT_NEAR(next->WorldPosition().y, GameController::RESUME_HEIGHT, 1e-4f);
    scene.Game.StepSeconds(0.5);
    EXPECT_EQ(SongTime(), paused);

    Engine::Node* hint = Engine::SceneManager::FindNode("MainGame/TutObject");
    scene.Game.ReturnFromBackground();
    // Coming back does not resume play. The run waits in Continue, with the hint shown, until a
    // touch.
    EXPECT_EQ(scene.Run->CurrentState(), State::Continue);
    EXPECT_TRUE(hint->ActiveSelf());
    scene.Game.StepSeconds(0.5);
    EXPECT_NEAR(next->WorldPosition().y, GameController::RESUME_HEIGHT, 1e-4f)
        << "nothing falls before a touch";

    scene.Game.Tap({270, 600});
    EXPECT_EQ(scene.Run->CurrentState(), State::Playing);
    EXPECT_FALSE(hint->ActiveSelf());
    // Copied before the bite removes the tile. The touch sets the state to Playing, and eating
    // this tile puts the song at its start time.
    const float start = next->GetComponent<TileController>()->StartTime;
    Bite(scene, next);
    EXPECT_NEAR(SongTime(), start, 0.001f);
}

TEST(RunTest, PauseNotificationsOutsidePlayChangeNothing) {
    GameplayScene scene(GameplayScene::EvenChart(12));
    Engine::Node* hint = Engine::SceneManager::FindNode("MainGame/TutObject");
    // Before StartGame both notifications must leave the run in Initialize with the hint hidden.
    for (bool paused : {true, false}) {
        paused ? scene.Game.SendToBackground() : scene.Game.ReturnFromBackground();
        EXPECT_EQ(scene.Run->CurrentState(), State::Initialize);
        EXPECT_FALSE(hint->ActiveSelf());
    }
    scene.Run->StartGame();
    scene.Game.SendToBackground();
    scene.Game.StepSeconds(0.5);
    scene.Game.ReturnFromBackground();
    ASSERT_EQ(scene.Run->CurrentState(), State::Continue);
    // Compared exactly after a second trip to the background: a pause during Continue must not
    // rewind the field again.
    const float y = scene.Run->Container()->LocalPosition().y;
    scene.Game.SendToBackground();
    scene.Game.StepSeconds(0.5);
    EXPECT_EQ(scene.Run->CurrentState(), State::Continue);
    EXPECT_EQ(scene.Run->Container()->LocalPosition().y, y);
}

TEST(RunTest, AFirstEventAtTwelveSecondsStartsTheSongThereWhenItIsEaten) {
    GameplayScene scene(GameplayScene::EvenChart(12, 0.5f, 12.0f));
    scene.Run->StartGame();
    Bite(scene, scene.Run->FirstTile());
    EXPECT_NEAR(SongTime(), 12.0f, 0.001f);
    scene.Game.StepSeconds(1.0);
    double heard = 0;
    ASSERT_TRUE(SoundManager::Instance()->GetDeviceHeardSongTime(heard));
    // Started at 12.0 and stepped by 1.0 s, the song should be heard at 13.0. The scroll is held
    // to a much tighter limit, 1 ms, against that heard time.
    EXPECT_NEAR(heard, 13.0, 0.03) << "heard a device latency after the song was started";
    EXPECT_NEAR(scene.Run->ScrollSongTime(), heard, 0.001) << "the scroll keeps to what is heard";
}

TEST(RunTest, AChartThatCannotBePlayedEndsTheRunInsteadOfShowingAnEmptyField) {
    // One input is not a chart at all, the other is a chart without events.
    for (const std::string& chart : {std::string("not a chart"), GameplayScene::Chart({})}) {
        GameplayScene scene(chart);
        // Passes when the scene has gone or the run has moved on from Initialize; Run is read only
        // if the scene is live.
        EXPECT_FALSE(scene.IsLive() && scene.Run->CurrentState() == State::Initialize);
        EXPECT_EQ(GameplayScene::NextScene(), RESULT);
    }
}

} // namespace

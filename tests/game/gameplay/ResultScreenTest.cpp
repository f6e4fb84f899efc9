/*
 * Drives the result screen frame by frame and checks its timing, its suggestions and its buttons.
 * A run opens locked; then the stars come in, the reward counts up and the coins fly to the bar,
 * unless three keys bring up the chest first and hold the stars back. Leaving the screen is
 * checked through the list of scenes the harness reports, read from a position noted before the
 * tap, so an extra load shows up as an extra entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/FlyEndgameCoins.h"
#include "game/gameplay/MT_ResultController.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/UIPopUp.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/gameplay/ResultScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// Build indices of the scenes, as ActiveScene returns them and as the harness reports them in its
// list of visited scenes.
constexpr int RESULT = 4;
constexpr int LOADING = 1;
constexpr int MENU = 2;
constexpr int GAMEPLAY = 3;

class ResultScreenTest : public ResultScene {
  protected:
    // Every text the node showed, frame by frame over `seconds`, each change once.
    std::vector<std::string> TextsOver(std::string_view path, double seconds) {
        // Starts with the text shown before the first step, so the result is never empty and
        // back() is valid in the loop.
        std::vector<std::string> shown{TextAt(path)};
        for (double t = 0; t < seconds; t += Game.Dt()) {
            Game.StepFrames(1);
            if (TextAt(path) != shown.back())
                shown.push_back(TextAt(path));
        }
        return shown;
    }
    static int ActiveScene() { return Engine::SceneManager::ActiveScene()->BuildIndex(); }
    // Returns the scenes entered after the first `from` ones. The start is clamped to the list's
    // size, so a position past the end gives an empty list instead of an invalid range.
    std::vector<int> ScenesSince(std::size_t from) const {
        const std::vector<int> scenes = Game.Report().Scenes;
        return {scenes.begin() + static_cast<long>(std::min(from, scenes.size())), scenes.end()};
    }
    // The pointer is dereferenced unchecked, so the id must be one the catalogue has.
    static const SongDataModel& CatalogueSong(int id) { return *GameManager::Instance()->GetSongData(id); }
    static const char* CoinShown() { return "Canvas/UIUserInformation/Coin/Value"; }
};

// Runs an action once, in the next frame's update.
struct InFrame : Engine::Behaviour {
    // Taken out of the member before it is called, so later updates find it empty and the action
    // does not run again.
    std::function<void()> Action;
    void Update() override {
        if (Action)
            std::exchange(Action, nullptr)();
    }
};

// A catalogue of `n` songs with ids 0 … n−1.
std::vector<SongDataModel> Catalogue(int n) {
    std::vector<SongDataModel> songs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        songs[static_cast<std::size_t>(i)].ID = i;
    return songs;
}
std::vector<int> Ids(const std::vector<SongDataModel>& songs) {
    std::vector<int> ids;
    for (const SongDataModel& song : songs)
        ids.push_back(song.ID);
    return ids;
}

// With 30 songs, current 5 and count 10, the ten songs after the current one are 6 to 15, and the
// one beyond them, 5 + 10 + 1 = 16, goes in front, eleven in all. The next song is then the second
// entry. Where the list wraps near its end there is no front song, and the next song is the first
// entry.
TEST(SongResultIndex, SuggestsTheSongsAfterTheCurrentOneWithTheNextBeyondThemInFront) {
    struct Case {
        int Songs, Current, Count;
        std::vector<int> Suggested;
    };
    const Case cases[] = {
        {30, 5, 10, {16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {30, 29, 10, {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // A song the list does not have starts from the top, as the last one does.
        {30, 99, 10, {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Near the end the list goes on from the start, without the front song.
        {30, 25, 10, {26, 27, 28, 29, 0, 1, 2, 3, 4, 5}},
        // A short list is used up, the current song included.
        {4, 1, 10, {2, 3, 0, 1}},
        {1, 0, 10, {0}},
        {0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(GameManager::GetSongResultIndex(Catalogue(c.Songs), c.Current, c.Count)), c.Suggested)
            << c.Songs << " songs, current " << c.Current;
    }
}

TEST_F(ResultScreenTest, StarsComeInOneByOneAsTheButtonsUnlockThenTheRewardCountsAndFliesToTheBar) {
    struct Case {
        int Stars, BonusCoin;
        std::vector<std::string> Count;
    };
    // The count goes up in six equal steps of a sixth of the reward, rounded down, and a last one
    // for the remainder. For 152 coins the step is 25, so it reaches 150 and then 152; for 160 it
    // is 26, reaching 156 and then 160. Three stars with a bonus of 25 meet the cap of 160.
    const Case cases[] = {
        {3, 12, {"+0", "+25", "+50", "+75", "+100", "+125", "+150", "+152"}},
        {3, 25, {"+0", "+26", "+52", "+78", "+104", "+130", "+156", "+160"}},
        {1, 0, {"+0", "+8", "+16", "+24", "+32", "+40", "+48", "+50"}},
        // A lost run still pays; no star comes in.
        {0, 0, {"+0", "+3", "+6", "+9", "+12", "+15", "+18", "+20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BonusCoin);
        // Read before Finish, since the result scene pays within the frames that Finish steps.
        const int before = Profile().Coin();
        MT_ResultController* result = Finish({.Stars = c.Stars, .Score = 100, .BonusCoin = c.BonusCoin});
        ASSERT_NE(result, nullptr);
        const int reward = result->CoinEarned();
        EXPECT_EQ(Profile().Coin(), before + reward) << "paid at once";

        // The screen frame by frame: when it unlocked, when each star came, what the reward
        // and the bar's coins showed.
        double unlockedAt = -1;
        std::vector<double> starTimes;
        double countStartedAt = -1;
        std::vector<std::string> count{TextAt("Canvas/CoinReward/Amount")};
        std::vector<std::string> bar{TextAt(CoinShown())};
        for (double t = 0; t < 4.0; t += Game.Dt()) {
            Game.StepFrames(1);
            if (!result->IsLockScene() && unlockedAt < 0)
                unlockedAt = t;
            // Adds at most one time per frame, so two stars appearing together would be recorded a
            // frame apart; the spacing check below would still catch them, as it expects 0.35
            // seconds between stars.
            if (StarsShown() > static_cast<int>(starTimes.size()))
                starTimes.push_back(t);
            if (TextAt("Canvas/CoinReward/Amount") != count.back()) {
                count.push_back(TextAt("Canvas/CoinReward/Amount"));
                if (countStartedAt < 0)
                    countStartedAt = t;
            }
            if (TextAt(CoinShown()) != bar.back())
                bar.push_back(TextAt(CoinShown()));
        }
        // Counted from two frames into the scene.
        EXPECT_NEAR(unlockedAt, MT_ResultController::TIME_STEP - 2 * Game.Dt(), 2 * Game.Dt());
        // Must hold before the loop, which would pass without checking a thing if no star had been
        // recorded.
        ASSERT_EQ(starTimes.size(), static_cast<std::size_t>(c.Stars));
        // The first star comes with the unlock and the others follow 0.35 seconds apart: three
        // stars come at about 0, 0.35 and 0.7 seconds after it.
        for (std::size_t i = 0; i < starTimes.size(); ++i)
            EXPECT_NEAR(starTimes[i], unlockedAt + 0.35 * static_cast<double>(i), 2 * Game.Dt())
                << "star " << i;
        // Without a star starTimes is empty, and calling back() on it would be undefined.
        if (c.Stars > 0) {
            EXPECT_GT(countStartedAt, starTimes.back() + 0.35) << "the count follows the stars";
        }
        EXPECT_EQ(count, c.Count);
        EXPECT_EQ(bar.front(), std::to_string(before)) << "the bar waits for the coins to arrive";
        // Three texts mean the old amount, at least one value in between and the final amount, so
        // a bar that jumps straight to the total fails.
        EXPECT_GE(bar.size(), 3u) << "the bar counts up";
        EXPECT_EQ(bar.back(), std::to_string(before + reward));
        // The flown coins are put away.
        Engine::Node* flyCoins = Engine::SceneManager::FindNode("Canvas/FlyCoins");
        // The ten coin nodes stay under their parent after the flight and are switched off, so
        // their number is checked along with their state.
        ASSERT_EQ(flyCoins->ChildCount(), 10u);
        for (std::size_t i = 0; i < flyCoins->ChildCount(); ++i)
            EXPECT_FALSE(flyCoins->Child(i)->ActiveSelf());
    }
}

TEST_F(ResultScreenTest, ACountSmallerThanItsStepsStillEndsOneCoinAtATime) {
    MT_ResultController* result = Finish({.Stars = 0});
    ASSERT_NE(result, nullptr);
    auto* coins = Engine::SceneManager::FindNode("Canvas/CoinReward")->GetComponent<FlyEndgameCoins>();
    ASSERT_NE(coins, nullptr);
    // Starts a count of 4 directly on the component, in place of the 20 coins a run without a star
    // earns. A sixth of 4 rounds down to 0, which would never get anywhere, so the step is raised
    // to 1 and the texts go from +0 to +4 one by one.
    coins->Setup(4);
    EXPECT_EQ(TextsOver("Canvas/CoinReward/Amount", 1.3),
              (std::vector<std::string>{"+0", "+1", "+2", "+3", "+4"}));
    EXPECT_EQ(FlyEndgameCoins::StepAmount(1, 6), 1);
    EXPECT_EQ(FlyEndgameCoins::StepAmount(20, 0), 20) << "no steps counts in one";
}

TEST_F(ResultScreenTest, ThreeKeysWithoutAChestKeepTheKeysAndCountNoChest) {
    const int rewardTimes = Profile().MT_RewardTimes();
    MT_ResultController* result = Finish({.Stars = 2, .NoteCount = 5, .Keys = 3});
    ASSERT_NE(result, nullptr);
    // A chest whose asset does not load.
    result->RewardPopUpPath = "Mewtune/Popup/MT_UI_PopUp_Missing";
    FinishOpening(*result);
    EXPECT_FALSE(result->IsShowingRewardKey());
    EXPECT_EQ(Profile().MT_RewardTimes(), rewardTimes);
    EXPECT_EQ(Profile().MT_KeyCollected(), 3) << "kept for the chest";
    // The first star comes with the unlock and the second 0.35 seconds later. FinishOpening stops
    // about 0.1 seconds after the unlock, so one of the two is up, which shows that the failed
    // popup did not hold the stars back.
    EXPECT_EQ(StarsShown(), 1);
}

TEST_F(ResultScreenTest, ThreeKeysOpenTheChestFirstAndTheStarsWaitUntilItCloses) {
    const int rewardTimes = Profile().MT_RewardTimes();
    MT_ResultController* result = Finish({.Stars = 3, .BonusCoin = 5, .Keys = 3});
    ASSERT_NE(result, nullptr);
    // A popup the game has, standing in for the chest.
    result->RewardPopUpPath = "Mewtune/Popup/UI_PopUp_Notification";
    Game.StepSeconds(0.2);
    ASSERT_TRUE(result->IsShowingRewardKey());
    EXPECT_EQ(Profile().MT_RewardTimes(), rewardTimes + 1);
    Game.StepSeconds(2.0);
    EXPECT_TRUE(result->IsLockScene());
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_EQ(TextAt("Canvas/CoinReward/Amount"), "+0");

    // Closes the popup through its own method, since the result screen has to learn of the close
    // before it starts the stars.
    UI::UIPopUpManager::Instance()->PopUpAt(0)->GetComponent<UI::UIPopUp>()->ClosePopUp();
    Game.StepSeconds(0.2);
    EXPECT_FALSE(result->IsShowingRewardKey());
    EXPECT_FALSE(result->IsLockScene());
    // Only 0.2 seconds have passed since the close, less than the 0.35 between stars, so one of
    // the three is up.
    EXPECT_EQ(StarsShown(), 1);
}

TEST_F(ResultScreenTest, NextSongIsTheSongAfterThisOneAndStartsFromTheModesFolder) {
    const std::vector<SongDataModel> list = *GameManager::Instance()->GetListSongByGame(MODE);
    // The suggestions for the first song reach index 0 + 10 + 1 = 11, which is also read below, so
    // a shorter list would wrap or be read out of bounds.
    ASSERT_GT(list.size(), 12u);
    MT_ResultController* result = Finish({.Stars = 3}, list[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ListSongData().size(), 11u);
    ASSERT_TRUE(result->NextSong());
    EXPECT_EQ(result->NextSong()->ID, list[1].ID);
    EXPECT_EQ(result->ListSongData()[1].ID, list[1].ID) << "the suggestions' second entry";
    EXPECT_EQ(result->ListSongData()[0].ID, list[11].ID);
    // The list view shows them, from the top.
    auto* songList =
        Engine::SceneManager::FindNode("Canvas/SongList/List")->GetComponent<UI::PK_UISongList>();
    EXPECT_EQ(Ids(songList->ListSongData()), Ids(result->ListSongData()));
    for (int row : {0, 1}) {
        Engine::Node* item =
            Engine::SceneManager::FindNode("Canvas/SongList/List/Content/Song" + std::to_string(row));
        ASSERT_NE(item, nullptr) << "row " << row;
        EXPECT_TRUE(item->ActiveInHierarchy());
    }

    // A mode's load records the mode's last chosen song as loaded; the plain load does not.
    QFPrefsDefine::SetLastSongIDSaved(MODE, list[1].ID);
    // Set to a value other than the saved song, so that finding list[1] here after the tap proves
    // that the mode's own load ran.
    QFPrefsDefine::SetLastSongIDLoaded(MODE, 0);
    FinishOpening(*result);
    const std::size_t scenes = Game.Report().Scenes.size();
    ASSERT_TRUE(Game.TapNode("Canvas/Buttons/BtnNextSong"));
    Game.StepSeconds(4.0);
    EXPECT_EQ(ScenesSince(scenes), (std::vector<int>{LOADING, GAMEPLAY}));
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, list[1].ID);
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::LAST_SONG_ID, 0), list[1].ID);
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDLoaded(MODE), list[1].ID);

    // After the last song the next one is the first.
    result = Finish({.Stars = 1}, list.back());
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->NextSong());
    EXPECT_EQ(result->NextSong()->ID, list[0].ID);
}

TEST_F(ResultScreenTest, ButtonsAreIgnoredWhileLockedAndADoubleTapLoadsOneScene) {
    struct Case {
        const char* Button;
        const char* Second;
        int Scene;
    };
    const Case cases[] = {
        {"Canvas/Buttons/BtnHome", "Canvas/Buttons/BtnHome", MENU},
        {"Canvas/Buttons/BtnHome", "Canvas/Buttons/BtnReplay", MENU},
        {"Canvas/Buttons/BtnReplay", "Canvas/Buttons/BtnNextSong", GAMEPLAY},
    };
    // Two clicks in one frame, before the scene changes, as a quick double tap gives.
    auto doubleClick = [](const char* first, const char* second) {
        // The component emits both clicks from one Update, with no frame between them in which the
        // first could change the scene. It sits on the result scene's canvas and is added anew for
        // each case.
        auto* clicks = Engine::SceneManager::FindNode("Canvas")->AddComponent<InFrame>();
        clicks->Action = [first, second] {
            for (const char* path : {first, second})
                Engine::SceneManager::FindNode(path)->GetComponent<Engine::Button>()->OnClick().Emit();
        };
    };
    // The song of the run is loaded, as it is after playing it, so a replay can start it.
    SoundManager::Instance()->LoadSongMode(MODE, &CatalogueSong(100001));
    Game.StepSeconds(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " then " + c.Second);
        MT_ResultController* result = Finish({.Stars = 1}, CatalogueSong(100001));
        ASSERT_NE(result, nullptr);
        // Noted before the locked tap, so a scene loaded by that tap would also turn up in the
        // comparison after the double click.
        const std::size_t scenes = Game.Report().Scenes.size();
        ASSERT_TRUE(Game.TapNode(c.Button));
        Game.StepFrames(2);
        EXPECT_EQ(ActiveScene(), RESULT) << "locked during the opening";

        FinishOpening(*result);
        doubleClick(c.Button, c.Second);
        Game.StepSeconds(4.0);
        // One load gives exactly two entries, the loading scene and the target; a second click
        // that got through would add to them or change the target.
        EXPECT_EQ(ScenesSince(scenes), (std::vector<int>{LOADING, c.Scene}));
        // Matters most for replay followed by next song: both lead to the gameplay scene, so only
        // the unchanged song id shows that the second click was ignored.
        EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, 100001);
    }
    // A real tap works once the opening is over.
    MT_ResultController* result = Finish({.Stars = 1}, CatalogueSong(100001));
    ASSERT_NE(result, nullptr);
    FinishOpening(*result);
    const std::size_t scenes = Game.Report().Scenes.size();
    ASSERT_TRUE(Game.TapNode("Canvas/Buttons/BtnHome"));
    Game.StepSeconds(4.0);
    EXPECT_EQ(ScenesSince(scenes), (std::vector<int>{LOADING, MENU}));
}

TEST_F(ResultScreenTest, TheBackKeyIsTheHomeButtonAndNeverQuits) {
    // Enters through the loading scene, as a run's end does, instead of loading the result scene
    // directly.
    MT_ResultController* result = Finish({.Stars = 2}, FakeSong(), true);
    ASSERT_NE(result, nullptr);
    // Taken before the first key press, so a press that was acted on during the opening would
    // leave extra scenes in the final comparison.
    const std::size_t scenes = Game.Report().Scenes.size();
    Game.Key("Escape");
    Game.StepFrames(2);
    EXPECT_EQ(ActiveScene(), RESULT) << "ignored during the opening";
    EXPECT_FALSE(Game.App().Stopped());

    FinishOpening(*result);
    Game.Key("Escape");
    Game.StepSeconds(4.0);
    EXPECT_EQ(ScenesSince(scenes), (std::vector<int>{LOADING, MENU}));
    EXPECT_FALSE(Game.App().Stopped());
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

/*
 * Plays the achievement board through taps and checks its rows, the coin balance and the menu's
 * badge. Progress is logged straight with the achievement manager, so no song has to be played; a
 * test then opens the board, finds a row by its goal's ID and claims it. The balance changes with
 * the claim, while the coin bar waits for the flying coin, so time is stepped before the bar is
 * read. A listener counts the status events, and one test starts a second game on copied data to
 * see that a claim lasts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/QFEventID.h"
#include "game/data/ProfileManager.h"
#include "game/records/AchievementID.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/ui/UIPopUpAchievement.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale::UI {
namespace {

constexpr const char* BOARD = "PopupLayer/BoardFull/UI_PopUp_Achievement";
constexpr const char* ROWS = "PopupLayer/BoardFull/UI_PopUp_Achievement/Frame/List/Content";
constexpr const char* MENU_BADGE = "Canvas/BtnAchievement/Badge";

Engine::Node* Find(std::string_view path) {
    return Engine::SceneManager::FindNode(path);
}

// A node of a goal's row ("first_bite", "BtnClaim"); null while the row is not live.
Engine::Node* Row(std::string_view goal, std::string_view child = {}) {
    std::string path = std::string(ROWS) + "/" + std::string(goal);
    if (!child.empty())
        path += "/" + std::string(child);
    return Find(path);
}

std::string TextOf(Engine::Node* node) {
    return node ? node->GetComponent<Engine::Text>()->GetText() : "<none>";
}

// False for a missing node as well as for a hidden one. A check that something is not shown
// therefore passes in both cases.
bool Shown(std::string_view path) {
    Engine::Node* node = Find(path);
    return node && node->ActiveInHierarchy();
}

// A copy of a data folder's files, kept over a restart.
void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Takes only the files directly in the folder and leaves out subfolders. Overwriting lets the
    // copy replace files that the target already holds.
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

// The game's own goals on the menu, fresh profile: nothing played yet.
class UIPopUpAchievementTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Counts each posted event, so a test can tell a claim that is announced once from one
        // announced twice or not at all. The callback holds this fixture's address.
        EventDispatcher::Instance()->RegisterListener(QFEventID::AchievementDisplayStatus,
                                                      [this](const std::any&) { ++Posted; });
    }
    static AchievementManager& Goals() { return *AchievementManager::Instance(); }
    // Progress that a test wants to see on the rows is logged before this call, and the two extra
    // frames pass before a row is looked up.
    void Open() {
        ASSERT_TRUE(Game.TapNode("Canvas/BtnAchievement"));
        ASSERT_TRUE(Shown(BOARD));
        Game.StepFrames(2);
    }
    static UIPopUpAchievement& Board() { return *Find(BOARD)->GetComponent<UIPopUpAchievement>(); }
    // Reads the coin bar on the board itself, not the menu's. While a coin is in flight it lags
    // behind the balance in ProfileManager.
    static std::string BarCoins() {
        return TextOf(Find(std::string(BOARD) + "/UIUserInformation/Coin/Value"));
    }
    int Posted = 0;
};

TEST_F(UIPopUpAchievementTest, RowsShowEachGoalsProgressUnderItsHeadingReadyOnesFirst) {
    // Each count is logged under its own achievement ID: the first moves today's goals, the second
    // those that are reached once.
    Goals().LogAchievement(AchievementID::DAILY_PLAY_SONG, 2);
    Goals().LogAchievement(AchievementID::PLAY_SONG, 2);
    Open();

    // Today's goals come first; within a heading the one ready to claim leads.
    const auto& rows = Board().Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[0].IsHeader);
    EXPECT_EQ(rows[0].Tag, AchievementTag::Daily);
    const auto once =
        std::ranges::find_if(rows, [](const auto& r) { return r.IsHeader && r.Tag == AchievementTag::Once; });
    ASSERT_NE(once, rows.end());
    // Rows are one flat sequence in which a heading is followed by its goals, so the entry right
    // after the heading is the group's first goal.
    EXPECT_EQ((once + 1)->ID, "first_bite") << "the unlocked goal leads its heading";
    EXPECT_TRUE(Shown(std::string(ROWS) + "/" + UIPopUpAchievement::HEADER_DAILY_NAME));

    // Under way: the count on the bar, a fill two thirds of the way, what it pays, no claim.
    ASSERT_NE(Row("daily_warm_up"), nullptr);
    EXPECT_EQ(TextOf(Row("daily_warm_up", "Progress/Label")), "2/3");
    EXPECT_EQ(TextOf(Row("daily_warm_up", "Title")), "Warm-up");
    const float bar = Row("daily_warm_up", "Progress")->GetComponent<Engine::RectTransform>()->SizeDelta().x;
    const float fill =
        Row("daily_warm_up", "Progress/Fill")->GetComponent<Engine::RectTransform>()->SizeDelta().x;
    // Two of three is about 0.67 of the bar. The bounds of 0.55 and 0.8 tell it from one third and
    // from full without fixing the exact width.
    EXPECT_GT(fill, bar * 0.55f);
    EXPECT_LT(fill, bar * 0.8f);
    EXPECT_TRUE(Row("daily_warm_up", "Reward")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(Row("daily_warm_up", "Reward/Amount")), "+30");
    EXPECT_FALSE(Row("daily_warm_up", "BtnClaim")->ActiveInHierarchy());
    // One logged count feeds several goals, each with its own target: the same 2 songs read "2/3"
    // on the warm-up and "2/10" here.
    EXPECT_EQ(TextOf(Row("daily_marathon", "Progress/Label")), "2/10");

    // The goals do not fit: the last one is reached by scrolling.
    Engine::ListView* list = Board().Scroller();
    EXPECT_GT(list->ContentHeight(), list->GetNode()->GetComponent<Engine::RectTransform>()->Rect().H);
    EXPECT_EQ(Row("never_give_up"), nullptr);
    // Drags until the last goal's row goes live. The limit of four ends the loop if it never does,
    // and the assertion after it then reports that.
    for (int i = 0; i < 4 && !Row("never_give_up"); ++i) {
        Game.Drag({270, 800}, {270, 200}, 0.3);
        // Lets the list come to rest before the row is looked for again.
        Game.StepSeconds(1.0);
    }
    ASSERT_NE(Row("never_give_up"), nullptr);
    EXPECT_TRUE(Row("never_give_up")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(Row("never_give_up", "Progress/Label")), "0/5");
}

TEST_F(UIPopUpAchievementTest, AClaimPaysOnceCountsOnTheBarAndIsSavedWithItsFlag) {
    TestSupport::TempFolder saved;
    Goals().LogAchievement(AchievementID::DAILY_3_STAR, 1);
    Game.StepFrames(1);
    EXPECT_TRUE(Shown(MENU_BADGE)) << "an unlocked goal shows the badge";
    Open();
    EXPECT_EQ(BarCoins(), "0");
    ASSERT_TRUE(Row("daily_shining", "BtnClaim")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(Row("daily_shining", "BtnClaim/Reward/Amount")), "+50");

    ASSERT_TRUE(Game.TapNode(std::string(ROWS) + "/daily_shining/BtnClaim"));
    // The claim pays at the tap itself: the balance, the event and the claimed flag are all there
    // before the coin has landed. A fresh profile has 0 coins, so the 50 is this goal's reward
    // alone.
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 50);
    EXPECT_EQ(Posted, 1);
    EXPECT_TRUE(Goals().GetAchievement("daily_shining")->Data().IsClaimed);
    // The coin is on its way; the bar counts once it lands.
    EXPECT_TRUE(Shown(std::string(BOARD) + "/FlyCoin"));
    EXPECT_EQ(BarCoins(), "0");
    Game.StepSeconds(1.5);
    EXPECT_FALSE(Shown(std::string(BOARD) + "/FlyCoin"));
    EXPECT_EQ(BarCoins(), "50");
    EXPECT_FALSE(Row("daily_shining", "BtnClaim")->ActiveInHierarchy());
    EXPECT_TRUE(Row("daily_shining", "Claimed")->ActiveInHierarchy());
    EXPECT_FALSE(Shown(MENU_BADGE)) << "nothing is left to claim";

    // A second claim, however it comes, pays nothing and posts nothing.
    EXPECT_FALSE(Shown(std::string(ROWS) + "/daily_shining/BtnClaim"));
    // Calls the handler directly because the button is hidden by now and a tap could no longer
    // reach it.
    Board().OnClaim("daily_shining");
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 50);
    EXPECT_EQ(Posted, 1);

    ASSERT_TRUE(Game.TapNode(std::string(BOARD) + "/Frame/BtnClose"));
    Game.StepSeconds(0.5);
    EXPECT_FALSE(Shown(BOARD));
    EXPECT_EQ(TextOf(Find("Canvas/UIUserInformation/Coin/Value")), "50");
    // Copied while the first game is still running, so the claim has to be in its files already
    // and cannot wait for the game to close.
    CopyFiles(Game.DataFolder(), saved.Path());

    // After a restart the counter still meets the target, but the claim stands: no badge, no
    // button, the same coins.
    GameHarness second{
        {.Game = true,
         .Options = [](CommandLineOptions& o) { o.Offline = true; },
         .PrepareData = [&](const std::filesystem::path& folder) { CopyFiles(saved.Path(), folder); }}};
    // The second game started on the copied files. From here taps and frames go through it and no
    // longer through the fixture's Game.
    second.StepFrames(1);
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 50);
    EXPECT_TRUE(AchievementManager::Instance()->GetAchievement("daily_shining")->Data().IsClaimed);
    EXPECT_FALSE(Shown(MENU_BADGE));
    ASSERT_TRUE(second.TapNode("Canvas/BtnAchievement"));
    second.StepFrames(2);
    EXPECT_TRUE(Row("daily_shining", "Claimed")->ActiveInHierarchy());
    EXPECT_FALSE(Row("daily_shining", "BtnClaim")->ActiveInHierarchy());
}

TEST_F(UIPopUpAchievementTest, ALockedGoalCannotBeClaimedFromTheBoard) {
    // Two of the three songs needed, so the goal is under way but still locked.
    Goals().LogAchievement(AchievementID::DAILY_PLAY_SONG, 2);
    Open();
    EXPECT_FALSE(Shown(std::string(ROWS) + "/daily_warm_up/BtnClaim")) << "a locked goal has no button";
    // Taps where a ready goal's button would be, and a claim asked for outright.
    const Engine::RectF card =
        Row("daily_warm_up", "Reward")->GetComponent<Engine::RectTransform>()->ScreenRect();
    // Taps the centre of the reward: its left edge plus half its width, and its top edge plus half
    // its height.
    Game.Tap({card.X + card.W / 2, card.Y + card.H / 2});
    ASSERT_TRUE(Game.TapNode(std::string(ROWS) + "/daily_warm_up/Card"));
    Board().OnClaim("daily_warm_up");
    // An ID that belongs to no goal has to pass without any effect, like the locked one before it.
    Board().OnClaim("no_such_goal");
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 0);
    EXPECT_EQ(Posted, 0);
    EXPECT_FALSE(Goals().GetAchievement("daily_warm_up")->Data().IsClaimed);
    EXPECT_TRUE(Shown(BOARD));
}

TEST_F(UIPopUpAchievementTest, TheBadgeFollowsTheGoalsWhileTheButtonShows) {
    EXPECT_FALSE(Shown(MENU_BADGE)) << "nothing to claim on a fresh profile";
    Goals().LogAchievement(AchievementID::DAILY_3_STAR, 1);
    EXPECT_TRUE(Shown(MENU_BADGE)) << "a goal unlocking shows the badge at once";
    // Unlocks a second goal, so that claiming the first still leaves something for the badge to
    // show.
    Goals().LogAchievement(AchievementID::DAILY_REVIVE, 1);
    Open();
    ASSERT_TRUE(Game.TapNode(std::string(ROWS) + "/daily_shining/BtnClaim"));
    EXPECT_TRUE(Shown(MENU_BADGE)) << "one goal is still to claim";
    ASSERT_TRUE(Game.TapNode(std::string(ROWS) + "/daily_second_wind/BtnClaim"));
    EXPECT_FALSE(Shown(MENU_BADGE));
    // The 50 of daily_shining and 20 of daily_second_wind. Both are in the balance at once, while
    // their coins may still be flying.
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 70);
    // Two claims in quick succession: both coins land and the bar ends on the balance.
    Game.StepSeconds(1.5);
    EXPECT_EQ(BarCoins(), "70");
    // The back key closes the board.
    Game.Key("Escape");
    Game.StepSeconds(0.5);
    EXPECT_FALSE(Shown(BOARD));
}

} // namespace
} // namespace Quillfen::Purrvale::UI

/*
 * Plays one kept script through the whole game and checks what it leaves behind. The loop steps
 * the app a frame at a time until it stops and looks at the sound once in the middle of the song.
 * Afterwards the run's report, the stored preferences, the live goals and the profile's saved text
 * must all tell the same story.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "game/audio/AudioEngineHelper.h"
#include "game/audio/SoundManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen {
namespace {

// A missing node counts as not shown, which suits a closed popup whether it was hidden or
// destroyed.
bool Shown(std::string_view path) {
    Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node && node->ActiveInHierarchy();
}

// The kept script from the menu: settings, music off, close, Play; the bot wins the song;
// Home; the goals board, whose "3 stars today" goal is claimed; close.
TEST(SettingsGoalsScriptTest, MusicOffHoldsThroughTheNextRunAndAGoalIsClaimedAfterTheWin) {
    const std::filesystem::path script =
        std::filesystem::path(PURRVALE_TEST_DATA_DIR) / "scripts" / "settings_music_off.json";
    // The options refer to script by reference, so it is declared first and outlives the harness.
    GameHarness game({.Seed = 1, .Game = true, .Options = [&](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Scene = "MenuHome";
                          o.Autoplay = true;
                          o.Script = script.string();
                          o.Seconds = 143;
                      }});
    using Purrvale::SoundManager;
    // Well into the run, the song plays into a muted group.
    constexpr int FRAMES_INTO_RUN = 60 * 60;
    int framesInRun = 0;
    bool checkedDuringPlay = false;
    while (!game.App().Stopped()) {
        game.StepFrames(1);
        // The counter moves only in scene 3, and the checks run on its 3600th frame alone.
        if (Engine::SceneManager::ActiveScene()->BuildIndex() != 3 || ++framesInRun != FRAMES_INTO_RUN)
            continue;
        checkedDuringPlay = true;
        EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
        EXPECT_TRUE(
            Engine::AudioEngine::GetChannelGroup(Purrvale::AudioEngineHelper::CHANNEL_GROUP_NAME).IsMuted());
    }
    // Without this flag, a run that never got that far would skip the sound checks and still pass.
    EXPECT_TRUE(checkedDuringPlay) << "the song never played";
    EXPECT_EQ(game.App().Finish(), 0) << "a script step failed: " << game.App().Error();

    const RunReport report = game.Report();
    EXPECT_EQ(report.Scenes, (std::vector<int>{2, 1, 3, 1, 4, 1, 2}));
    EXPECT_EQ(report.Ended, "won");
    EXPECT_EQ(report.Stars, 3);
    // The reward stops at 160: a bonus of 10 gives 150, while 30 would give 170 and is held.
    const int runReward = std::min(160, 140 + report.BonusCoins);
    EXPECT_EQ(report.Coins, runReward + 50) << "the run's coins and the goal's";
    // The fallback is 1, so a setting that was never stored would fail here.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::MUSIC_STATUS, 1), 0);

    auto* goals = Purrvale::AchievementManager::Instance();
    EXPECT_TRUE(goals->GetAchievement("daily_shining")->Data().IsClaimed);
    EXPECT_TRUE(goals->GetAchievement("first_bite")->IsUnlocked());
    EXPECT_FALSE(goals->GetAchievement("first_bite")->Data().IsClaimed);
    EXPECT_FALSE(Shown("PopupLayer/BoardFull/UI_PopUp_Achievement"));
    EXPECT_TRUE(Shown("Canvas/BtnAchievement/Badge")) << "the first song's goal is still to claim";
    // The profile's saved flags: the claimed goal, and the other one still open.
    Purrvale::AchievementUserModelList saved;
    ASSERT_TRUE(Engine::FromJson(Purrvale::ProfileManager::Instance()->AchievementUserValue(), saved));
    int claimed = 0;
    for (const auto& goal : saved.ListAchievements)
        if (goal.IsClaimed) {
            ++claimed;
            EXPECT_EQ(goal.ID, "daily_shining");
        }
    // The count catches an empty list, which the loop alone would let through.
    EXPECT_EQ(claimed, 1);
}

} // namespace
} // namespace Quillfen

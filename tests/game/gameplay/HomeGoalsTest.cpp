/*
 * Follows one goal from being earned to being claimed on the start view: the badge lights, the
 * board opens over the gameplay scene, the claim pays out and the badge goes dark. Closing the
 * board must leave the run waiting, and starting the run must hide the button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "game/data/ProfileManager.h"
#include "game/records/AchievementID.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/game/gameplay/GameplayScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

constexpr const char* BUTTON = "Canvas/HomeView/BtnAchievement";
constexpr const char* BADGE = "Canvas/HomeView/BtnAchievement/Badge";
constexpr const char* BOARD = "PopupLayer/BoardFull/UI_PopUp_Achievement";

bool Shown(const std::string& path) {
    Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node && node->ActiveInHierarchy();
}

// The goals button of the start view over the gameplay scene: its badge, the board it opens
// there, and the run putting it away with the other controls.
TEST(HomeGoalsTest, TheStartViewsGoalsButtonOpensTheBoardAndItsBadgeFollowsTheClaims) {
    GameplayScene scene(GameplayScene::EvenChart(12));
    ASSERT_TRUE(scene.IsLive());
    scene.Game.StepFrames(2);
    ASSERT_TRUE(Shown(BUTTON));
    EXPECT_FALSE(Shown(BADGE));

    AchievementManager::Instance()->LogAchievement(AchievementID::DAILY_3_STAR, 1);
    EXPECT_TRUE(Shown(BADGE));
    // Read after the goal is logged and before the claim, so the later comparison measures only
    // the 50 coins of the claim.
    const int coins = ProfileManager::Instance()->Coin();
    ASSERT_TRUE(scene.Game.TapNode(BUTTON));
    scene.Game.StepFrames(2);
    ASSERT_TRUE(Shown(BOARD));
    ASSERT_TRUE(scene.Game.TapNode(std::string(BOARD) + "/Frame/List/Content/daily_shining/BtnClaim"));
    EXPECT_EQ(ProfileManager::Instance()->Coin(), coins + 50);
    EXPECT_FALSE(Shown(BADGE));
    ASSERT_TRUE(scene.Game.TapNode(std::string(BOARD) + "/Frame/BtnClose"));
    scene.Game.StepSeconds(0.5);
    EXPECT_FALSE(Shown(BOARD));
    // The run waits for a first touch, so this shows that the taps on the button and the board
    // were not taken for it.
    EXPECT_EQ(scene.Run->CurrentState(), GameController::GameState::Initialize)
        << "the taps did not start the run";

    scene.Run->StartGame();
    EXPECT_FALSE(Shown(BUTTON)) << "the run hides it with the other controls";
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

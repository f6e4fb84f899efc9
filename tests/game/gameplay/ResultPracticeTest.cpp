/*
 * Taps the practice button of a finished run's result screen and follows the popup until it is
 * closed again. The same tap is made twice: during the locked opening, where it must create
 * nothing, and after FinishOpening, where it must bring up the picker. The run uses a catalogue
 * song instead of the fixture's default one, so the title on the board shows which song was passed
 * on.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/scenes/SceneID.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "tests/game/gameplay/ResultScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using ResultPracticeTest = ResultScene;

TEST_F(ResultPracticeTest, PracticeOnTheResultScreenOpensThePickerOnTheSongJustPlayedAndTheScreenStays) {
    const SongDataModel song = *GameManager::Instance()->GetSongData(100002);
    MT_ResultController* result = Finish({.Stars = 1, .Score = 40}, song);
    ASSERT_NE(result, nullptr);
    constexpr const char* PICKER = "PopupLayer/Popups/UI_PopUp_Practice";
    // Locked while the result opens, as the other buttons are.
    ASSERT_TRUE(Game.TapNode("Canvas/BtnPractice"));
    EXPECT_EQ(Engine::SceneManager::FindNode(PICKER), nullptr);
    FinishOpening(*result);

    ASSERT_TRUE(Game.TapNode("Canvas/BtnPractice"));
    Game.StepFrames(30);
    Engine::Node* picker = Engine::SceneManager::FindNode(PICKER);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->ActiveInHierarchy());
    EXPECT_TRUE(picker->GetComponent<UI::UIPopUpPracticeSection>()->IsReady());
    EXPECT_EQ(TextAt(std::string(PICKER) + "/Board/SongName"), "Ode to Joy");

    // Closed, it leaves the result screen as it was, its buttons working.
    ASSERT_TRUE(Game.TapNode(std::string(PICKER) + "/Board/BtnClose"));
    Game.StepFrames(30);
    // The node found before the close is read again, so this relies on closing to deactivate the
    // popup, not destroy it.
    EXPECT_FALSE(picker->ActiveInHierarchy());
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->BuildIndex(), static_cast<int>(SceneID::GameResult));
    EXPECT_FALSE(result->IsLockScene());
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

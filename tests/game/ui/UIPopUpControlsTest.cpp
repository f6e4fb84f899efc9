#include <gtest/gtest.h>

#include <string>

#include "engine/core/InputActions.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/data/QFPrefsDefine.h"
#include "game/ui/UIPopUpControls.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Engine::FocusNavigator;
using Engine::InputAction;
using Engine::InputActions;

constexpr const char* SETTINGS = "PopupLayer/BoardFull/UI_PopUp_Setting";
constexpr const char* CONTROLS = "PopupLayer/Popups/UI_PopUp_Controls";

void Offline(CommandLineOptions& o) {
    o.Offline = true;
}

Engine::Node* Find(const std::string& path) {
    return Engine::SceneManager::FindNode(path);
}

std::string Value(const char* row) {
    Engine::Node* value = Find(std::string(CONTROLS) + "/Board/" + row + "/Value");
    return value ? std::string(value->GetComponent<Engine::Text>()->GetText()) : "";
}

// Keys alone, from the home screen: the settings, its controls board, a row, a new key.
TEST(UIPopUpControlsTest, ARowTakesTheNextKeyEvenTheBackKeyAndTheChangeIsKept) {
    std::string saved;
    {
        GameHarness game({.Game = true, .Options = Offline});
        game.StepSeconds(0.5);
        UIPopUpManager::Instance()->CreatePopUpSetting();
        game.StepSeconds(0.5);
        Engine::Node* open = Find(std::string(SETTINGS) + "/Board/BtnControls");
        ASSERT_NE(open, nullptr);
        game.Key("Tab");
        for (int i = 0; i < 20 && FocusNavigator::Focused() != open; ++i)
            game.Key("Tab");
        ASSERT_EQ(FocusNavigator::Focused(), open);
        game.Key("Return");
        game.StepSeconds(0.5);
        Engine::Node* controls = Find(CONTROLS);
        ASSERT_TRUE(controls && controls->ActiveInHierarchy());
        EXPECT_EQ(Value("MoveLeft"), "A / D-pad Left");

        // The focus starts on the first row; Return makes it wait for a key.
        ASSERT_EQ(FocusNavigator::Focused(), Find(std::string(CONTROLS) + "/Board/MoveLeft"));
        game.Key("Return");
        EXPECT_EQ(Value("MoveLeft"), UIPopUpControls::WAITING_TEXT);
        game.Key("Escape");
        game.StepFrames(1);
        EXPECT_TRUE(controls->ActiveInHierarchy()) << "the back key was the key to bind, not a close";
        EXPECT_EQ(Value("MoveLeft"), "Escape / D-pad Left");
        EXPECT_EQ(Value("Back"), "A / Pad B") << "Back takes the key MoveLeft gave up";

        // The focus moves again once the key is bound: down to the next row, and a pad button.
        game.Key("Down");
        ASSERT_EQ(FocusNavigator::Focused(), Find(std::string(CONTROLS) + "/Board/MoveRight"));
        game.Key("Return");
        Engine::Input::SetPadState(1u << static_cast<unsigned>(Engine::PadButton::X), {});
        game.StepFrames(2);
        Engine::Input::SetPadState(0, {});
        game.StepFrames(2);
        EXPECT_EQ(Value("MoveRight"), "D / Pad X");
        saved = Engine::PrefsStore::Instance().GetString(QFPrefsDefine::INPUT_BINDINGS);
    }
    ASSERT_FALSE(saved.empty());

    // The next launch plays with them.
    GameHarness again(
        {.Game = true, .Options = Offline, .PrepareData = [&](const std::filesystem::path& folder) {
             Engine::PrefsStore::Open(folder).SetString(QFPrefsDefine::INPUT_BINDINGS, saved);
             Engine::PrefsStore::Close();
         }});
    again.StepFrames(2);
    EXPECT_EQ(InputActions::Current()[static_cast<std::size_t>(InputAction::MoveLeft)].Keys[0],
              Engine::Key::Escape);
    EXPECT_EQ(InputActions::Current()[static_cast<std::size_t>(InputAction::MoveRight)].Buttons[0],
              Engine::PadButton::X);
}

TEST(UIPopUpControlsTest, ResetPutsTheDefaultsBackAndATapElsewhereGivesUpWaiting) {
    GameHarness game({.Game = true, .Options = Offline});
    game.StepSeconds(0.5);
    InputActions::SetKey(InputAction::Confirm, Engine::LetterKey('K'));
    auto* controls = UIPopUpManager::Instance()->CreatePopUp<UIPopUpControls>(UIPopUpControls::PATH);
    ASSERT_NE(controls, nullptr);
    game.StepSeconds(0.5);
    EXPECT_EQ(Value("Confirm"), "K / Pad A");
    ASSERT_TRUE(game.TapNode(std::string(CONTROLS) + "/Board/Confirm"));
    EXPECT_TRUE(controls->IsListening());
    game.Tap({5, 5});
    game.StepFrames(2);
    EXPECT_FALSE(controls->IsListening());
    EXPECT_EQ(Value("Confirm"), "K / Pad A");
    ASSERT_TRUE(game.TapNode(std::string(CONTROLS) + "/Board/BtnReset"));
    EXPECT_EQ(InputActions::Current(), InputActions::Defaults());
    EXPECT_EQ(Value("Confirm"), "Return / Pad A");
}

} // namespace
} // namespace Quillfen::Purrvale::UI

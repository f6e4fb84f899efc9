/*
 * Checks the board where keys and pad buttons are bound to actions: taking a new key, giving up a
 * wait, resetting, and showing its texts in the player's language. The tests that play the game
 * each start their own, offline, and read the result both from the board's rows and from
 * InputActions. The first carries the saved bindings over to a second launch. The last needs no
 * game, since it compares the board's names with the language source directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/InputActions.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Localization.h"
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

// Reads what a row shows as its binding, the key first and the pad button after it. A missing row
// gives an empty text, so the comparison fails without a null access.
std::string Value(const char* row) {
    Engine::Node* value = Find(std::string(CONTROLS) + "/Board/" + row + "/Value");
    return value ? std::string(value->GetComponent<Engine::Text>()->GetText()) : "";
}

// Keys alone, from the home screen: the settings, its controls board, a row, a new key.
TEST(UIPopUpControlsTest, ARowTakesTheNextKeyEvenTheBackKeyAndTheChangeIsKept) {
    // Declared outside the block because it has to outlast the first game, which ends with the
    // block before the second one starts.
    std::string saved;
    {
        GameHarness game({.Game = true, .Options = Offline});
        game.StepSeconds(0.5);
        UIPopUpManager::Instance()->CreatePopUpSetting();
        game.StepSeconds(0.5);
        Engine::Node* open = Find(std::string(SETTINGS) + "/Board/BtnControls");
        ASSERT_NE(open, nullptr);
        game.Key("Tab");
        // Tabs on until the button has the focus. The limit ends the loop if the button cannot be
        // reached by keys, and the assertion below then reports it.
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
        EXPECT_EQ(Value("MoveLeft"), UIPopUpControls::WaitingText());
        game.Key("Escape");
        game.StepFrames(1);
        EXPECT_TRUE(controls->ActiveInHierarchy()) << "the back key was the key to bind, not a close";
        // Only the key half changes hands. MoveLeft had A and Back had Esc; they trade these,
        // while D-pad Left and Pad B stay where they were.
        EXPECT_EQ(Value("MoveLeft"), "Esc / D-pad Left");
        EXPECT_EQ(Value("Back"), "A / Pad B") << "Back takes the key MoveLeft gave up";

        // The focus moves again once the key is bound: down to the next row, and a pad button.
        game.Key("Down");
        ASSERT_EQ(FocusNavigator::Focused(), Find(std::string(CONTROLS) + "/Board/MoveRight"));
        game.Key("Return");
        // The pad state is a bit mask with one bit for each button, so this holds X alone. It is
        // held for two frames and then released, so that the press is over before the test goes
        // on.
        Engine::Input::SetPadState(1u << static_cast<unsigned>(Engine::PadButton::X), {});
        game.StepFrames(2);
        Engine::Input::SetPadState(0, {});
        game.StepFrames(2);
        EXPECT_EQ(Value("MoveRight"), "D / Pad X");
        // Read while this game still runs, as the text that the next launch is given.
        saved = Engine::PrefsStore::Instance().GetString(QFPrefsDefine::INPUT_BINDINGS);
    }
    ASSERT_FALSE(saved.empty());

    // The next launch plays with them.
    GameHarness again(
        {.Game = true, .Options = Offline, .PrepareData = [&](const std::filesystem::path& folder) {
             // Puts the saved text into the new game's data folder before that game starts. The
             // store is closed again so that the game can open it for itself.
             Engine::PrefsStore::Open(folder).SetString(QFPrefsDefine::INPUT_BINDINGS, saved);
             Engine::PrefsStore::Close();
         }});
    again.StepFrames(2);
    // An action's enum value is its index in the binding table. Checking the table shows that the
    // game plays with the saved keys and does not just display them.
    EXPECT_EQ(InputActions::Current()[static_cast<std::size_t>(InputAction::MoveLeft)].Keys[0],
              Engine::Key::Escape);
    EXPECT_EQ(InputActions::Current()[static_cast<std::size_t>(InputAction::MoveRight)].Buttons[0],
              Engine::PadButton::X);
}

TEST(UIPopUpControlsTest, ResetPutsTheDefaultsBackAndATapElsewhereGivesUpWaiting) {
    GameHarness game({.Game = true, .Options = Offline});
    game.StepSeconds(0.5);
    // Bound before the board is created, so that its row shows a key other than the default and
    // the reset has something to undo.
    InputActions::SetKey(InputAction::Confirm, Engine::LetterKey('K'));
    auto* controls = UIPopUpManager::Instance()->CreatePopUp<UIPopUpControls>(UIPopUpControls::PATH);
    ASSERT_NE(controls, nullptr);
    game.StepSeconds(0.5);
    EXPECT_EQ(Value("Confirm"), "K / Pad A");
    ASSERT_TRUE(game.TapNode(std::string(CONTROLS) + "/Board/Confirm"));
    EXPECT_TRUE(controls->IsListening());
    // A tap near the corner, away from the rows. It has to end the wait and leave the old binding
    // as it was.
    game.Tap({5, 5});
    game.StepFrames(2);
    EXPECT_FALSE(controls->IsListening());
    EXPECT_EQ(Value("Confirm"), "K / Pad A");
    ASSERT_TRUE(game.TapNode(std::string(CONTROLS) + "/Board/BtnReset"));
    // Compares the whole table, so an action that the reset missed would be noticed even if its
    // row is not read here.
    EXPECT_EQ(InputActions::Current(), InputActions::Defaults());
    EXPECT_EQ(Value("Confirm"), "Enter / Pad A");
}

std::string TextAt(const std::string& path) {
    Engine::Node* node = Find(path);
    return node ? std::string(node->GetComponent<Engine::Text>()->GetText()) : "(no node)";
}

// The board in the player's language: its title, actions, reset button, the wait for a key,
// and the keys' and buttons' names.
TEST(UIPopUpControlsTest, TheBoardSpeaksThePlayersLanguage) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Language = "fr";
                      }});
    game.StepSeconds(0.5);
    // Space and Right are bound because their names differ between languages ("Espace", "Droite"),
    // whereas a letter key reads the same in each.
    InputActions::SetKey(InputAction::Confirm, Engine::Key::Space);
    InputActions::SetKey(InputAction::MoveRight, Engine::Key::Right);
    auto* controls = UIPopUpManager::Instance()->CreatePopUp<UIPopUpControls>(UIPopUpControls::PATH);
    ASSERT_NE(controls, nullptr);
    game.StepSeconds(0.5);
    const std::string board = std::string(CONTROLS) + "/Board/";
    EXPECT_EQ(TextAt(board + "Ribbon/Title"), "Commandes");
    EXPECT_EQ(TextAt(board + "BtnReset/Label"), "Réinitialiser");
    // The shadow is a label of its own behind the visible one, so it needs the same translated
    // text.
    EXPECT_EQ(TextAt(board + "BtnReset/LabelShadow"), "Réinitialiser");
    struct Row {
        const char* Name;
        const char* Label;
        const char* Value;
    };
    for (const Row& row :
         {Row{"MoveLeft", "Aller à gauche", "A / Croix gauche"},
          Row{"MoveRight", "Aller à droite", "Droite / Croix droite"}, Row{"Up", "Haut", "W / Croix haut"},
          Row{"Confirm", "Valider", "Espace / Manette A"}, Row{"Back", "Retour", "Échap / Manette B"}}) {
        EXPECT_EQ(TextAt(board + row.Name + "/Label"), row.Label) << row.Name;
        EXPECT_EQ(Value(row.Name), row.Value) << row.Name;
    }
    ASSERT_TRUE(game.TapNode(board + "Back"));
    EXPECT_EQ(Value("Back"), "Appuie sur une touche ou un bouton");
    // Puts back the keys bound above. They were set through static calls on InputActions, so they
    // are not part of this test's own objects.
    InputActions::ResetToDefaults();
}

// Every key and button name the board can show has its text in every shipped language, checked
// in the language source itself so the English fallback cannot hide a missing one.
TEST(UIPopUpControlsTest, EveryKeyAndButtonNameIsTranslated) {
    const auto file = std::filesystem::path(PURRVALE_ASSETS_DIR) / Engine::Localization::DEFAULT_SOURCE;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    const auto source = Engine::ParseJson(text.str());
    ASSERT_TRUE(source && source->is_object());
    std::vector<std::string> terms;
    // Goes through every key up to the Count marker, so a key added later is covered without a
    // change here. An empty term means that the key has no name to translate, and it is left out.
    for (int key = 0; key < static_cast<int>(Engine::Key::Count); ++key)
        if (std::string term = UIPopUpControls::KeyTerm(static_cast<Engine::Key>(key)); !term.empty())
            terms.push_back(term);
    for (int button = 0; button < static_cast<int>(Engine::PadButton::Count); ++button)
        if (std::string term = UIPopUpControls::ButtonTerm(static_cast<Engine::PadButton>(button));
            !term.empty())
            terms.push_back(term);
    // Guards against a pass on too little: if the term functions gave only empty texts, the loop
    // below would have nothing to check.
    ASSERT_GE(terms.size(), 19u);
    for (const std::string& term : terms)
        for (const char* language : {"en", "fr", "de", "es", "pt", "it", "ru"}) {
            const auto entry = source->find(term);
            // A term that is missing altogether ends the test, because the entry is read next. A
            // missing language only records a failure, so one run can list several.
            ASSERT_NE(entry, source->end()) << term;
            const auto translation = entry->find(language);
            // The order matters: the text is read only once the language is found and its value is
            // known to be a string.
            EXPECT_TRUE(translation != entry->end() && translation->is_string() &&
                        !translation->get_ref<const std::string&>().empty())
                << term << " has no " << language << " text";
        }
}

} // namespace
} // namespace Quillfen::Purrvale::UI

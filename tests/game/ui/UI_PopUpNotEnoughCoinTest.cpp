#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "tests/game/ui/PopupFixture.h"

namespace Quillfen::Purrvale::UI {
namespace {

using UI_PopUpNotEnoughCoinTest = PopupFixture;

std::string TextAt(Engine::Node* board, const char* path) {
    return board->Find(path)->GetComponent<Engine::Text>()->GetText();
}

// Boards draw under the ordinary popups, so where the board hangs decides what it covers.
TEST_F(UI_PopUpNotEnoughCoinTest, OpensAmongTheBoardsOrOverTheOrdinaryPopupThatAskedAndClosesWithAClick) {
    Engine::Node* board = Manager()->CreatePopUpNotEnoughCoin();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Parent()->Name(), "BoardFull");
    EXPECT_EQ(TextAt(board, "Board/Ribbon/Title"), ScriptLocalization::FAILED());
    EXPECT_EQ(TextAt(board, "Board/Message"), ScriptLocalization::NOT_ENOUGH_COIN());
    EXPECT_FALSE(Engine::SceneManager::FindNode("PopupLayer/BlackBG")->ActiveSelf()) << "it dims by itself";
    ASSERT_TRUE(Game.TapNode("PopupLayer/BoardFull/UI_PopUp_NotEnoughCoin/Board/BtnOk"));
    EXPECT_FALSE(board->ActiveSelf());
    EXPECT_GT(Sounding(), 0);

    // Asked for by an ordinary popup, it shows over it, and goes back once none is up.
    Engine::Node* asking = Manager()->CreatePopUp(*Template("Tests/Offer"));
    EXPECT_EQ(Manager()->CreatePopUpNotEnoughCoin(), board);
    EXPECT_EQ(board->Parent(), asking->Parent());
    EXPECT_EQ(asking->Parent()->Child(asking->Parent()->ChildCount() - 1), board);
    ASSERT_TRUE(Game.TapNode("PopupLayer/Popups/UI_PopUp_NotEnoughCoin/Board/BtnOk"));
    EXPECT_TRUE(asking->ActiveSelf());
    Counts(asking).ClosePopUp(false, false);
    Manager()->CreatePopUpNotEnoughCoin();
    EXPECT_EQ(board->Parent()->Name(), "BoardFull");
    EXPECT_EQ(Manager()->PopUpCount(), 2u);
}

} // namespace
} // namespace Quillfen::Purrvale::UI

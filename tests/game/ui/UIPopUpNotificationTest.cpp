/*
 * Opens message boards through the manager and checks the text shown and the moment the caller's
 * callback runs. Callback() makes a function that records its runs on the fixture, so a test
 * closes the board by button or back key and then reads Runs. One board serves successive
 * messages, so an earlier message's callback must not carry over to the next. The last two tests
 * ask for the shop without and with a network.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/UIPopUpNotification.h"
#include "tests/game/ui/PopupFixture.h"

namespace Quillfen::Purrvale::UI {
namespace {

constexpr const char* BOARD = "PopupLayer/Popups/UI_PopUp_Notification";

class UIPopUpNotificationTest : public PopupFixture {
  protected:
    // A missing node or text gives a string with the path in it, so the comparison fails with a
    // readable message instead of a null access.
    static std::string TextOf(std::string_view path) {
        Engine::Node* node = Engine::SceneManager::FindNode(std::string(BOARD) + "/" + std::string(path));
        auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    // Also false while no board has been created yet.
    static bool Showing() {
        Engine::Node* board = Engine::SceneManager::FindNode(BOARD);
        return board && board->ActiveInHierarchy();
    }

    // Counts the callback's runs and whether the board was already closed at each.
    int Runs = 0;
    // Stays true once set, so one early run among several is not lost.
    bool RanWhileShowing = false;
    std::function<void()> Callback() {
        return [this] {
            ++Runs;
            RanWhileShowing = RanWhileShowing || Showing();
        };
    }
};

TEST_F(UIPopUpNotificationTest, ShowsItsMessageAndRunsItsCallbackOnceAfterTheButtonClosesIt) {
    ASSERT_NE(Manager()->CreateNotificationPopUp("Hello", "A longer message.", Callback()), nullptr);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(TextOf("Board/Ribbon/Title"), "Hello");
    EXPECT_EQ(TextOf("Board/Description"), "A longer message.");

    Game.StepSeconds(0.5);
    ASSERT_TRUE(Game.TapNode(std::string(BOARD) + "/Board/BtnOk"));
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(RanWhileShowing);
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
}

TEST_F(UIPopUpNotificationTest, TheBackKeyCloseRunsTheCallbackOnceAndTheNextMessageHasNone) {
    Manager()->CreateNotificationPopUp("One", "First.", Callback());
    Manager()->CloseNewestPopUp();
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(RanWhileShowing);

    // The board is reused; a message opened without a callback runs none, and closing the
    // hidden board again runs nothing twice.
    UIPopUpNotification* again = Manager()->CreateNotificationPopUp("Two", "Second.");
    EXPECT_EQ(TextOf("Board/Ribbon/Title"), "Two");
    Manager()->CloseNewestPopUp();
    again->ClosePopUp(false, false);
    EXPECT_EQ(Runs, 1);
}

TEST_F(UIPopUpNotificationTest, ACallbackMayOpenTheNextMessage) {
    // The callback reuses the very board that is closing. The board must therefore be hidden, and
    // its old callback let go, before the callback runs; otherwise the close would hide "Two" or
    // drop its callback.
    Manager()->CreateNotificationPopUp(
        "One", "First.", [this] { Manager()->CreateNotificationPopUp("Two", "Second.", Callback()); });
    Manager()->CloseNewestPopUp();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(TextOf("Board/Ribbon/Title"), "Two");
    Manager()->CloseNewestPopUp();
    // Only the second message was given the counting callback, hence 1.
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(Showing());
}

TEST_F(UIPopUpNotificationTest, TheShopOfflineTellsThePlayerInsteadOfOpening) {
    // Null refers to the shop; the notification opens all the same and is the one popup counted
    // below.
    EXPECT_EQ(Manager()->CreatePopUpShop(), nullptr);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(TextOf("Board/Ribbon/Title"), ScriptLocalization::FAILED());
    EXPECT_EQ(TextOf("Board/Description"), ScriptLocalization::NO_INTERNET_CONNECTION());
    EXPECT_EQ(Manager()->PopUpCount(), 1u);
}

TEST_F(UIPopUpNotificationTest, OpenersOfPopupsNotShippedYetOpenNothing) {
    // With a network the opener gets past the offline message, so not even a notification may
    // appear.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Manager()->CreatePopUpShop(), nullptr);
    // The override is global, so it is put back before the checks.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Manager()->PopUpCount(), 0u);
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
}

} // namespace
} // namespace Quillfen::Purrvale::UI

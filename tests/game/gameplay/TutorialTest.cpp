/*
 * Runs the game in a harness and checks the tutorial popup that points a hand at a button. The
 * fixture puts two buttons on a canvas, sets the popup up for the first, and steps time until the
 * popup's copy of that button has moved from the button into the popup. Button handlers and the
 * popup's callback write to one log, along with whether the popup was showing, so the log gives
 * both the order of events and the popup's state at each. The last test needs no fixture: it boots
 * a new game per screen size and looks at the start view's own hint.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

constexpr const char* TUTORIAL = "PopupLayer/BoardFull/UI_PopUp_Tut";
constexpr float DELAY = 0.3f;

// The menu with two buttons of its own on a canvas below the popup layer; the tutorial
// points at the first.
class TutorialTest : public ::testing::Test {
  protected:
    // The first frame has to run before the popup manager is asked for, and the second lets the
    // new canvas and buttons take part in a frame before a test taps them.
    void SetUp() override {
        Game.StepFrames(1);
        ASSERT_NE(UI::UIPopUpManager::Instance(), nullptr);
        Engine::Node* canvas = Engine::Node::Create("Screen");
        canvas->AddComponent<Engine::Canvas>();
        Target = MakeButton(canvas, "BtnSkin", {-200, -400}, "target");
        Other = MakeButton(canvas, "BtnOther", {250, 300}, "other");
        Game.StepFrames(1);
    }

    Engine::Node* MakeButton(Engine::Node* canvas, std::string name, Engine::Vec2 at, std::string tag) {
        Engine::Node* node = Engine::Node::Create(std::move(name), canvas);
        auto& rect = Engine::RectTransform::Require(*node);
        rect.SetSizeDelta({240, 160});
        rect.SetAnchoredPosition(at);
        node->AddComponent<Engine::Image>();
        // The tag is captured by value because the handler runs long after this call has returned.
        node->AddComponent<Engine::Button>()->OnClick().Connect([this, tag] { Record(tag); });
        Engine::Node* label = Engine::Node::Create("Label", node);
        Engine::RectTransform::Require(*label);
        label->AddComponent<Engine::Text>()->SetText("Skins");
        return node;
    }

    static Engine::Node* Tutorial() { return Engine::SceneManager::FindNode(TUTORIAL); }
    // The node is looked up afresh on each call, and a tutorial that is not in the scene counts as
    // closed.
    static bool Showing() { return Tutorial() && Tutorial()->ActiveInHierarchy(); }
    // The state is read at the moment of the call, so "target (open)" means the popup was still
    // active while the button's handler ran.
    void Record(const std::string& what) { Log.push_back(what + (Showing() ? " (open)" : " (closed)")); }

    // A zero maskSize asks for the default window. ASSERT_NE cannot be used in a function that
    // returns a value, so a missing popup is reported here and null is returned for the caller to
    // assert on.
    MT_UIPopUpTutorial* Open(Engine::Vec2 maskSize = {}) {
        MT_UIPopUpTutorial* tut = TutManager::Tut();
        EXPECT_NE(tut, nullptr);
        if (!tut)
            return nullptr;
        // The tests find 120 again as the hand's y position and 30 as its rotation.
        tut->Setup(
            Target, [this] { Record("callback"); }, 120, 30, "Tap to change your cat!", maskSize, DELAY);
        return tut;
    }

    // Declared first, so the game exists before the node pointers below it are filled in by SetUp.
    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    Engine::Node* Target = nullptr;
    Engine::Node* Other = nullptr;
    std::vector<std::string> Log;
};

TEST_F(TutorialTest, AfterItsDelayTheHandPointsAtTheButtonOverADimmedScreen) {
    MT_UIPopUpTutorial* tut = Open();
    ASSERT_NE(tut, nullptr);
    Engine::Node* copy = tut->ButtonCopy();
    ASSERT_NE(copy, nullptr);
    // No time has been stepped since Setup, so this is the waiting state: the copy exists already,
    // but the popup is transparent and the hand is off.
    EXPECT_EQ(copy->Parent(), Target) << "the stand-in waits on the button until the delay has passed";
    EXPECT_FLOAT_EQ(tut->GetNode()->GetComponent<Engine::CanvasGroup>()->Alpha(), 0);
    EXPECT_FALSE(Tutorial()->Find("HandParent/Hand")->ActiveSelf());
    EXPECT_EQ(Tutorial()->Find("MessageBox/Message")->GetComponent<Engine::Text>()->GetText(),
              "Tap to change your cat!");

    // 0.3 s of delay and 0.35 s more, 0.65 s in all, by which time the popup must have reached
    // full opacity.
    Game.StepSeconds(DELAY + 0.35);
    // The pointer taken before the wait is still used: the same node moves to a new parent.
    EXPECT_EQ(copy->Parent(), Tutorial()->Find("ButtonParent"));
    EXPECT_EQ(copy->Find("Label")->GetComponent<Engine::Text>()->GetText(), "Skins");
    EXPECT_FLOAT_EQ(tut->GetNode()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1);
    // The stand-in covers the button on screen, and the window and the hand sit on it.
    const Engine::RectF button = Engine::RectTransform::Require(*Target).ScreenRect();
    const Engine::RectF stand = Engine::RectTransform::Require(*copy).ScreenRect();
    EXPECT_NEAR(stand.X, button.X, 0.5);
    EXPECT_NEAR(stand.Y, button.Y, 0.5);
    EXPECT_NEAR(stand.W, button.W, 0.5);
    const Engine::Vec2 at = Engine::RectTransform::Require(*copy).AnchoredPosition();
    const Engine::Vec2 window = Engine::RectTransform::Require(*Tutorial()->Find("Mask")).AnchoredPosition();
    EXPECT_NEAR(window.x, at.x, 0.01);
    EXPECT_NEAR(window.y, at.y, 0.01);
    Engine::Node* hand = Tutorial()->Find("HandParent/Hand");
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_FLOAT_EQ(hand->LocalRotation(), 30);
    EXPECT_FLOAT_EQ(Engine::RectTransform::Require(*hand).AnchoredPosition().y, 120);
}

TEST_F(TutorialTest, TheStandInDoesTheButtonsActionThenClosesThenRunsTheCallback) {
    ASSERT_NE(Open(), nullptr);
    Game.StepSeconds(DELAY + 0.35);

    // Only the pointed button can be pressed.
    ASSERT_TRUE(Game.TapNode("Screen/BtnOther"));
    EXPECT_TRUE(Log.empty());

    ASSERT_TRUE(Game.TapNode(std::string(TUTORIAL) + "/ButtonParent/BtnSkin"));
    // One tap gives two entries. The handler connected to the real button runs through its copy
    // while the popup is active; the popup is then deactivated, and the callback comes last. A
    // callback that ran before the close would be logged as "callback (open)".
    EXPECT_EQ(Log, (std::vector<std::string>{"target (open)", "callback (closed)"}));
    EXPECT_FALSE(Showing());
    // The copy is looked for after one more frame. It began as a child of the button, so it must
    // not be left there either.
    Game.StepFrames(1);
    EXPECT_EQ(Target->Find("BtnSkin"), nullptr);
    EXPECT_TRUE(Target->ActiveSelf());

    // With the tutorial gone the screen's buttons take taps again.
    ASSERT_TRUE(Game.TapNode("Screen/BtnOther"));
    EXPECT_EQ(Log.back(), "other (closed)");
}

TEST_F(TutorialTest, TheHighlightWindowIsTheDefaultInvisibleOneOrTheGivenSize) {
    struct Case {
        Engine::Vec2 MaskSize;
        Engine::Vec2 Window;
        float Alpha;
    };
    // A size of 0 by 0 gives a 400 by 400 window with alpha 0, while 300 by 180 is taken as it is
    // and drawn with alpha 1.
    for (const Case& c : {Case{{0, 0}, {400, 400}, 0}, Case{{300, 180}, {300, 180}, 1}}) {
        MT_UIPopUpTutorial* tut = Open(c.MaskSize);
        ASSERT_NE(tut, nullptr);
        Engine::Node* mask = Tutorial()->Find("Mask");
        // Nothing is stepped between Open and these checks, so Setup itself must size the window,
        // without waiting for the delay.
        EXPECT_EQ(Engine::RectTransform::Require(*mask).SizeDelta().x, c.Window.x);
        EXPECT_EQ(Engine::RectTransform::Require(*mask).SizeDelta().y, c.Window.y);
        EXPECT_FLOAT_EQ(mask->GetComponent<Engine::Image>()->GetColor().a, c.Alpha);
        EXPECT_EQ(Engine::RectTransform::Require(*Tutorial()->Find("MessageBox")).AnchoredPosition().y, -125);
        // Closed by hand so that the second case starts from a closed popup.
        tut->ClosePopUp(false, false);
        EXPECT_FALSE(Showing());
    }
}

TEST_F(TutorialTest, WithoutAButtonTheTutorialClosesAtOnceAndLeavesTheScreenTappable) {
    MT_UIPopUpTutorial* tut = TutManager::Tut();
    ASSERT_NE(tut, nullptr);
    tut->Setup(
        nullptr, [this] { Record("callback"); }, 0, 0, "", {}, 0);
    EXPECT_FALSE(Showing());
    ASSERT_TRUE(Game.TapNode("Screen/BtnOther"));
    // The single entry shows two things: the other button took the tap, and the tutorial's
    // callback was not run when it closed for want of a button.
    EXPECT_EQ(Log, (std::vector<std::string>{"other (closed)"}));
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

namespace Quillfen::Purrvale::Mewtune {
namespace {

// The start view's own hint, after a first run by a player who never changed cat: the
// stand-in covers the shop toggle on screen, at every supported shape of screen.
TEST(StartViewHintTest, TheStandInCoversTheShopToggleOnEveryScreen) {
    // The shapes are 9:16, a taller 6:13 and a wider 3:4.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameHarness game{{.Game = true,
                          .Options =
                              [width, height](CommandLineOptions& o) {
                                  o.Offline = true;
                                  o.Song = 100001;
                                  o.ScreenWidth = width;
                                  o.ScreenHeight = height;
                              },
                          .Boot =
                              [](Application&, std::string&) {
                                  // The preference is written in the boot hook, so it is in place
                                  // before the steps below bring up the start view.
                                  Engine::PrefsStore::Instance().SetInt(
                                      QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
                                  return true;
                              }}};
        game.StepSeconds(4.0);
        Engine::Node* toggle = Engine::SceneManager::FindNode("Canvas/HomeView/BtnShopToggle");
        Engine::Node* copy =
            Engine::SceneManager::FindNode(std::string(TUTORIAL) + "/ButtonParent/BtnShopToggle");
        ASSERT_NE(toggle, nullptr);
        ASSERT_NE(copy, nullptr);
        const Engine::RectF button = Engine::RectTransform::Require(*toggle).ScreenRect();
        const Engine::RectF stand = Engine::RectTransform::Require(*copy).ScreenRect();
        EXPECT_NEAR(stand.X, button.X, 1);
        EXPECT_NEAR(stand.Y, button.Y, 1);
        EXPECT_NEAR(stand.W, button.W, 1);
        EXPECT_NEAR(stand.H, button.H, 1);
    }
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune

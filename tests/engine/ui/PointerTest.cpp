/*
 * Drives the UI with injected touches and checks which button, toggle or canvas answers them. A
 * test builds its controls on a 1080 × 1920 canvas, runs a frame with Step, injects pointer events
 * and steps again, then reads click counts, pressed states or colours. Injected input takes effect
 * when a frame runs, so the order of injections and steps matters. Controls are placed in units
 * from the canvas centre with y up, while taps are in screen pixels with y down, where the centre
 * is (540, 960).
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLocator.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

// A button with an image to take the pointer, counting its clicks.
struct CountedButton {
    // Must be set before GetNode is called, which goes through it unchecked; AddButton fills it
    // before handing the entry out.
    Button* Control = nullptr;
    int Clicks = 0;
    Node* GetNode() const { return Control->GetNode(); }
};

class PointerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Root = MakeCanvas()->GetNode();
    }

    // `size` at `position` from the canvas centre, under `parent` (the canvas when null).
    CountedButton& AddButton(const std::string& name, Vec2 size, Vec2 position = {}, Node* parent = nullptr) {
        Image* image = MakeRectWith<Image>(parent ? parent : Root, name, size, position);
        // Entries live on the heap because the listener below and the references handed to the
        // tests point at them; stored by value, they would move when another button made the
        // vector grow.
        auto& entry = m_buttons.emplace_back(std::make_unique<CountedButton>());
        entry->Control = image->GetNode()->AddComponent<Button>();
        entry->Control->OnClick().Connect([counted = entry.get()] { ++counted->Clicks; });
        return *entry;
    }

    // The result is dereferenced unchecked, so the node must have a centre on the screen.
    static Vec2 CentreOf(const Node* node) { return *UiLocator::ScreenCentreOf(*node); }

    // The finger goes down this frame and up the next, as a player taps.
    static void Tap(Vec2 position) {
        Input::InjectPointerDown(0, position);
        // Without this frame in between, the press and the release would arrive together, a case
        // tested on its own in AClickNeedsTheReleaseOnTheSameButton.
        Step();
        Input::InjectPointerUp(0, position);
        Step();
    }

    Node* Root = nullptr;

  private:
    std::vector<std::unique_ptr<CountedButton>> m_buttons;
};

TEST_F(PointerTest, ATapAtAButtonsCentreClicksThatButtonOnly) {
    // On screen Left spans x 190 to 490 and Right 590 to 890, both y 885 to 1035, so the later tap
    // at (540, 300) misses both.
    CountedButton& left = AddButton("Left", {300, 150}, {-200, 0});
    CountedButton& right = AddButton("Right", {300, 150}, {200, 0});
    Step();
    Tap(CentreOf(left.GetNode()));
    EXPECT_EQ(left.Clicks, 1);
    EXPECT_EQ(right.Clicks, 0);
    Tap({540, 300}); // empty canvas
    EXPECT_EQ(left.Clicks + right.Clicks, 1);
}

TEST_F(PointerTest, OfTwoOverlappingButtonsTheOneDrawnOnTopWins) {
    CountedButton& back = AddButton("Back", {400, 400});
    CountedButton& front = AddButton("Front", {200, 200}, {50, 50});
    Step();
    // Back reaches 200 units each way from the canvas centre, and Front's centre is 50 right and
    // 50 up of it, so the point lies in both. Reordering siblings moves neither button, so the
    // point serves for the second tap too.
    const Vec2 overlap = CentreOf(front.GetNode());
    Tap(overlap);
    EXPECT_EQ(front.Clicks, 1);
    EXPECT_EQ(back.Clicks, 0);

    // The first sibling is drawn first, which puts Front beneath Back. Front's count then stays at
    // the 1 it got before.
    front.GetNode()->SetAsFirstSibling();
    Step();
    Tap(overlap);
    EXPECT_EQ(back.Clicks, 1);
    EXPECT_EQ(front.Clicks, 1);
}

TEST_F(PointerTest, PressesOnAGraphicInsideAButtonReachTheButton) {
    CountedButton& button = AddButton("Button", {300, 150});
    // The icon covers x -130 to -70 of a button reaching from -150 to 150. Its image is the
    // topmost target under the tap but has no Button beside it, so the press has to pass up to the
    // parent.
    MakeRectWith<Image>(button.GetNode(), "Icon", {60, 60}, {-100, 0});
    Step();
    Tap(CentreOf(button.GetNode()->Find("Icon")));
    EXPECT_EQ(button.Clicks, 1);
}

// What stands between the pointer and the front of two stacked buttons, and who gets the tap.
struct BlockCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits and underscores.
    std::string Name;
    std::function<void(CountedButton& front)> Change;
    int FrontClicks, BackClicks;
};

// GoogleTest finds this through the argument's type and then prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.Name;
}

class PointerBlockTest : public PointerTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(PointerBlockTest, TheTapGoesToTheTopmostTargetThatTakesIt) {
    const BlockCase& c = GetParam();
    // All three rectangles share the canvas centre, where the tap lands. Holder comes after Back
    // among the siblings, so Front, its child, is drawn above Back.
    CountedButton& back = AddButton("Back", {600, 600});
    Node* holder = MakeRect(Root, "Holder", {400, 400})->GetNode();
    CountedButton& front = AddButton("Front", {200, 200}, {}, holder);
    // Applied before the first frame, so the tap meets the changed state.
    c.Change(front);
    Step();
    Tap({540, 960});
    EXPECT_EQ(front.Clicks, c.FrontClicks);
    EXPECT_EQ(back.Clicks, c.BackClicks);
}

// The two numbers closing a case are the clicks expected on Front and on Back. Zero for both means
// that Front caught the tap without clicking and kept it from Back.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerBlockTest,
    testing::Values(
        BlockCase{"NothingInTheWay", [](CountedButton&) {}, 1, 0},
        BlockCase{"FrontHidden", [](CountedButton& f) { f.GetNode()->SetActive(false); }, 0, 1},
        BlockCase{"FrontNotARaycastTarget",
                  [](CountedButton& f) { f.GetNode()->GetComponent<Image>()->SetRaycastTarget(false); }, 0,
                  1},
        BlockCase{"FrontImageDisabled",
                  [](CountedButton& f) { f.GetNode()->GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        BlockCase{"FrontNotInteractableStillCatchesTheTap",
                  [](CountedButton& f) { f.Control->SetInteractable(false); }, 0, 0},
        BlockCase{"GroupNotInteractableStillCatchesTheTap",
                  [](CountedButton& f) {
                      // The group sits on Holder and so covers Front but not Back, which is
                      // Holder's sibling.
                      f.GetNode()->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
                  },
                  0, 0},
        BlockCase{"GroupLetsThePointerThrough",
                  [](CountedButton& f) {
                      f.GetNode()->Parent()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                  },
                  0, 1},
        BlockCase{"TransparentGroupStillBlocks",
                  [](CountedButton& f) { f.GetNode()->Parent()->AddComponent<CanvasGroup>()->SetAlpha(0); },
                  1, 0},
        BlockCase{"MaskAroundFrontLeavesTheTapOutside",
                  [](CountedButton& f) {
                      Node* holder = f.GetNode()->Parent();
                      holder->AddComponent<RectMask>();
                      // Holder moves to span x 100 to 500 from the canvas centre, and Front moves
                      // back by the same 300. Front's own rectangle still lies under the tap at x
                      // 0, but the mask's area does not.
                      holder->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
                      f.GetNode()->GetComponent<RectTransform>()->SetAnchoredPosition({-300, 0});
                  },
                  0, 1}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.Name; });

TEST_F(PointerTest, AClickNeedsTheReleaseOnTheSameButton) {
    CountedButton& left = AddButton("Left", {300, 150}, {-200, 0});
    CountedButton& right = AddButton("Right", {300, 150}, {200, 0});
    Step();
    Input::InjectPointerDown(0, CentreOf(left.GetNode()));
    Step();
    // The finger stays down while it crosses over, so Left has the press and Right gets just the
    // release.
    Input::InjectPointerMove(0, CentreOf(right.GetNode()));
    Step();
    Input::InjectPointerUp(0, CentreOf(right.GetNode()));
    Step();
    EXPECT_EQ(left.Clicks + right.Clicks, 0);
    EXPECT_FALSE(left.Control->IsPressed()) << "the press ends with the release";

    // Down and up within one frame still clicks, once the touch is seen to be gone.
    Input::InjectPointerDown(0, CentreOf(right.GetNode()));
    Input::InjectPointerUp(0, CentreOf(right.GetNode()));
    Step();
    Step();
    EXPECT_EQ(right.Clicks, 1);
}

TEST_F(PointerTest, AButtonMadeThisFrameCanBeTappedAtOnce) {
    Step();
    // No frame runs between making the button and the press, so CentreOf must work before a Step
    // has seen the button, and the press must find it in its first frame.
    CountedButton& fresh = AddButton("Fresh", {300, 150}, {0, 400});
    Tap(CentreOf(fresh.GetNode()));
    EXPECT_EQ(fresh.Clicks, 1);
}

TEST_F(PointerTest, ListenersCanBeDisconnectedAndCleared) {
    CountedButton& button = AddButton("Button", {300, 150});
    int other = 0;
    auto token = button.Control->OnClick().Connect([&other] { ++other; });
    Step();
    Tap(CentreOf(button.GetNode()));
    // The first tap reached both listeners. From here the counter set up in AddButton is the one
    // left, so `other` stays at 1 while Clicks goes to 2.
    button.Control->OnClick().Disconnect(token);
    Tap(CentreOf(button.GetNode()));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(button.Clicks, 2);
    // Drops AddButton's own counter as well, so Clicks stays at 2 after the third tap.
    button.Control->OnClick().Clear();
    Tap(CentreOf(button.GetNode()));
    EXPECT_EQ(button.Clicks, 2);
}

TEST_F(PointerTest, PointerOverUiAndRaycastsSeeTheTargetsUnderTheFinger) {
    CountedButton& back = AddButton("Back", {400, 400});
    CountedButton& front = AddButton("Front", {200, 200});
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0)) << "no finger down";

    Input::InjectPointerDown(0, {540, 960});
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    // The finger is still down, but Back's upper edge is at y 760 on screen, so at y 200 there is
    // nothing beneath it.
    Input::InjectPointerMove(0, {540, 200});
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));

    std::vector<RaycastHit> hits;
    // Takes a position of its own, so the finger's present place does not matter. The topmost
    // target comes first in the list.
    EventSystem::RaycastAll({540, 960}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Target->GetNode(), front.GetNode());
    EXPECT_EQ(hits[1].Target->GetNode(), back.GetNode());
}

TEST_F(PointerTest, TheHigherSortOrderCanvasTakesThePointerFirst) {
    CountedButton& low = AddButton("Low", {300, 300});
    Canvas* top = MakeCanvas("Top");
    CountedButton& high = AddButton("High", {300, 300}, {}, top->GetNode());
    // A negative order puts Top beneath the first canvas although it was made later.
    top->SetSortOrder(-1);
    Step();
    Tap({540, 960});
    EXPECT_EQ(low.Clicks, 1);
    top->SetSortOrder(1);
    // The new order has to count in the very frame of the press, as no Step comes before the tap.
    Tap({540, 960});
    EXPECT_EQ(high.Clicks, 1);
}

TEST_F(PointerTest, ATapTurnsAToggleOverAndSilentChangesAreNotHeard) {
    Image* background = MakeRectWith<Image>(Root, "Switch", {176, 88});
    Node* on = MakeRect(background->GetNode(), "On", {80, 80})->GetNode();
    Node* off = MakeRect(background->GetNode(), "Off", {80, 80})->GetNode();
    auto* toggle = background->GetNode()->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->OnValueChanged().Connect([&heard](bool isOn) { heard.push_back(isOn); });
    Step();

    Tap(CentreOf(toggle->GetNode()));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // Handing over the graphics applies the current state at once, with no frame in between.
    toggle->SetGraphics(on, off);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());

    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(on->ActiveSelf()) << "a silent change still shows";
    EXPECT_TRUE(off->ActiveSelf());
    // The toggle is already off after the silent change, so this call changes nothing.
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 1u) << "neither a silent change nor setting the same value is heard";
    toggle->SetIsOn(true);
    Tap(CentreOf(toggle->GetNode()));
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
}

TEST_F(PointerTest, PressFeedbackTintsOrShrinksWhileHeldAndShowsDisabled) {
    CountedButton& tinted = AddButton("Tinted", {300, 150}, {-200, 0});
    CountedButton& shrunk = AddButton("Shrunk", {300, 150}, {200, 0});
    // Tinted keeps the transition it was made with, so the two buttons cover both kinds of
    // feedback.
    shrunk.Control->SetTransition(SelectionTransition::Scale);
    Step();
    const Graphic* tint = tinted.GetNode()->GetComponent<Image>();
    EXPECT_EQ(tint->Tint(), Color::White());

    Input::InjectPointerDown(0, CentreOf(tinted.GetNode()));
    Step();
    EXPECT_TRUE(tinted.Control->IsPressed());
    EXPECT_LT(tint->Tint().r, 1) << "darker while held";
    Input::InjectPointerUp(0, CentreOf(tinted.GetNode()));
    Step();
    EXPECT_EQ(tint->Tint(), Color::White());

    Input::InjectPointerDown(0, CentreOf(shrunk.GetNode()));
    // The tint is checked after one frame, but the scale gets ten to fall below 0.95 and ten more
    // to return to 1.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_LT(shrunk.GetNode()->LocalScale().x, 0.95f) << "smaller while held";
    Input::InjectPointerUp(0, CentreOf(shrunk.GetNode()));
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_FLOAT_EQ(shrunk.GetNode()->LocalScale().x, 1) << "back to its size";
    EXPECT_EQ(shrunk.Clicks, 1);

    // No Step follows: the fade must show as soon as the call returns.
    tinted.Control->SetInteractable(false);
    EXPECT_LT(tint->Tint().a, 1) << "faded while not interactable";
    Tap(CentreOf(tinted.GetNode()));
    EXPECT_FALSE(tinted.Control->IsPressed());
    EXPECT_EQ(tinted.Clicks, 1) << "only the press before it was disabled clicked";
}

} // namespace

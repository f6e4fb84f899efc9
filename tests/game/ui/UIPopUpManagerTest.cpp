/*
 * Opens popups from small templates through the manager's CreatePopUp and checks the result in
 * three places: the manager's list, the scene tree and the hook counters that Counts gives for a
 * node. The list runs newest first and the siblings run the other way, so a popup brought to the
 * front is at index 0 and also the last sibling. The dim background is one node shared by the
 * popups, so several tests follow it through a sequence of openings and closings. Two
 * parameterized suites repeat one scenario per animation type and per screen size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Prefab.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/game/ui/ScreenSize.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Shorter than the 0.5 seconds the animation tests step, so the animation is over when the end
// pose is read.
constexpr float APPEAR_SECONDS = 0.4f;

// GoogleTest builds a new fixture object per test, so A and B are made afresh each time, after the
// base fixture's constructor and before SetUp.
class UIPopUpManagerTest : public PopupFixture {
  protected:
    // The popup is named after the last part of this path, so "Tests/PopA" gives a node called
    // "PopA".
    std::shared_ptr<const Engine::Prefab> A = Template("Tests/PopA");
    std::shared_ptr<const Engine::Prefab> B = Template("Tests/PopB");

    // Looked up again on each call instead of being kept, and found while hidden too: the tests
    // call ActiveSelf on the result when the background is off.
    static Engine::Node* Dim() { return Engine::SceneManager::FindNode("PopupLayer/BlackBG"); }
    // The node must have a parent, since Parent() is dereferenced unchecked. With two children the
    // last index is 2 - 1 = 1.
    static bool IsLastSibling(const Engine::Node* node) {
        return node->SiblingIndex() == static_cast<int>(node->Parent()->ChildCount()) - 1;
    }
};

// Opens A, B and A again, which must leave the list as A, B and not as three entries.
TEST_F(UIPopUpManagerTest, TheSameTemplateTwiceIsOnePopupAtTheFrontOpenedOnce) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Engine::Node* b = Manager()->CreatePopUp(*B);
    // Another template object of the same name is the same popup: the name is its identity.
    Engine::Node* again = Manager()->CreatePopUp(*Template("Other/PopA"));

    ASSERT_NE(a, nullptr);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->Name(), "PopA");
    // An ASSERT, so that a shorter list ends the test before PopUpAt is asked for indexes 0 and 1.
    ASSERT_EQ(Manager()->PopUpCount(), 2u);
    EXPECT_EQ(Manager()->PopUpAt(0), a);
    EXPECT_EQ(Manager()->PopUpAt(1), b);
    EXPECT_TRUE(IsLastSibling(a));
    // A was still showing at the second request, so it is only brought forward and its hooks do
    // not run again. After a close they do, as the next test shows.
    EXPECT_EQ(Counts(a).Views, 1);
    EXPECT_EQ(Counts(a).Shows, 1);
}

TEST_F(UIPopUpManagerTest, AHiddenPopupOpensAgainAtTheFrontOnTopWithItsHooks) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Engine::Node* b = Manager()->CreatePopUp(*B);
    // Closing hides the node and keeps it, which is why the next CreatePopUp can return the same
    // pointer.
    Counts(a).ClosePopUp(false, false);
    EXPECT_FALSE(a->ActiveSelf());

    EXPECT_EQ(Manager()->CreatePopUp(*A), a);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(Manager()->PopUpAt(0), a);
    EXPECT_TRUE(IsLastSibling(a));
    EXPECT_GT(a->SiblingIndex(), b->SiblingIndex());
    // Two openings with a close between them make two views and two shows, but one close.
    EXPECT_EQ(Counts(a).Views, 2);
    EXPECT_EQ(Counts(a).Shows, 2);
    EXPECT_EQ(Counts(a).Closes, 1);
}

TEST_F(UIPopUpManagerTest, TheDimBackgroundStaysUntilTheLastPopupCloses) {
    ASSERT_NE(Dim(), nullptr);
    EXPECT_FALSE(Dim()->ActiveSelf());
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Engine::Node* b = Manager()->CreatePopUp(*B);
    EXPECT_TRUE(Dim()->ActiveInHierarchy());

    // The older popup goes first, so the background has to depend on whether something is still
    // showing and not on which popup closed.
    Counts(a).ClosePopUp(false, false);
    EXPECT_TRUE(Dim()->ActiveSelf());
    Counts(b).ClosePopUp(false, false);
    EXPECT_FALSE(Dim()->ActiveSelf());
}

TEST_F(UIPopUpManagerTest, APopupWithoutBackgroundLeavesItHidden) {
    // The sixth argument leaves out the background for this opening. The popup still counts as
    // active without it.
    Manager()->CreatePopUp(*A, PopUpAppearType::None, APPEAR_SECONDS, {}, true, false);
    EXPECT_FALSE(Dim()->ActiveSelf());
    EXPECT_TRUE(Manager()->IsAnyPopupActive());
}

TEST_F(UIPopUpManagerTest, APopupHiddenBehindTheManagersBackLeavesTheBackgroundAsItWas) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    // Hiding the node directly bypasses ClosePopUp, so nothing updates the background.
    // IsAnyPopupActive is already false, so its answer must come from the nodes and not from a
    // tally of openings and closings.
    a->SetActive(false);
    EXPECT_TRUE(Dim()->ActiveSelf());
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
    // The next close through the manager finds nothing showing and tidies up.
    Manager()->DisablePopUp(nullptr);
    EXPECT_FALSE(Dim()->ActiveSelf());
}

// Three closes for two popups: the first takes B, the second passes over the hidden B and takes A,
// and the third finds nothing to close.
TEST_F(UIPopUpManagerTest, TheBackKeyClosesTheNewestPopupFirstWithoutAClick) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Engine::Node* b = Manager()->CreatePopUp(*B);

    Manager()->CloseNewestPopUp();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(Counts(b).BackCloses, 1);
    EXPECT_EQ(Sounding(), 0);

    Manager()->CloseNewestPopUp();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Counts(a).BackCloses, 1);
    EXPECT_FALSE(Dim()->ActiveSelf());

    Manager()->CloseNewestPopUp();
    // Each popup was closed once above, so a sum of 2 shows that the third call did not run a
    // close hook on a popup already hidden.
    EXPECT_EQ(Counts(a).Closes + Counts(b).Closes, 2);
    EXPECT_EQ(Sounding(), 0);
}

TEST_F(UIPopUpManagerTest, TheCloseButtonClosesWithAClick) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    // A tap that does not land fails here, before the checks below could blame the popup for it.
    ASSERT_TRUE(Game.TapNode("PopupLayer/Popups/PopA/BtnClose"));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Counts(a).Closes, 1);
    EXPECT_EQ(Counts(a).BackCloses, 0);
    // Read without stepping time in between, because the click is a short sound whose voice ends
    // by itself.
    EXPECT_GT(Engine::AudioEngine::LiveVoices(), 0);
}

// Covers the empty list, a list with a showing popup and a list whose one popup is hidden.
TEST_F(UIPopUpManagerTest, NoPopupIsActiveInAnEmptyListOrAListOfHiddenOnes) {
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
    Engine::Node* a = Manager()->CreatePopUp(*A);
    EXPECT_TRUE(Manager()->IsAnyPopupActive());
    Counts(a).ClosePopUp(false, false);
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
}

TEST_F(UIPopUpManagerTest, BoardsGoUnderTheBoardParentBelowTheDimAndOrdinaryPopupsAboveIt) {
    Engine::Node* board =
        Manager()->CreatePopUp(*A, PopUpAppearType::None, APPEAR_SECONDS, {}, true, false, true);
    Engine::Node* message = Manager()->CreatePopUp(*B);
    EXPECT_EQ(board->Parent()->Name(), "BoardFull");
    EXPECT_EQ(message->Parent()->Name(), "Popups");
    // The three nodes are siblings and a higher index lies on top, so the order has to be
    // BoardFull, BlackBG, Popups. That way a message dims the board under it without being dimmed
    // itself.
    EXPECT_LT(board->Parent()->SiblingIndex(), Dim()->SiblingIndex());
    EXPECT_GT(message->Parent()->SiblingIndex(), Dim()->SiblingIndex());
}

// Where an entry animation starts and ends, for a popup that was left off its place.
struct AppearCase {
    const char* Name;
    PopUpAppearType Type;
    // A world position for ScaleFromButton and a local one for the other types, matching how the
    // test reads it.
    Engine::Vec3 StartPosition;
    Engine::Vec3 StartScale;
};

// Joins the popup fixture with GoogleTest's parameter interface, so a TEST_P body can use both
// Manager() and GetParam().
class EntryAnimationTest : public UIPopUpManagerTest, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(EntryAnimationTest, StartsOffItsPlaceAndEndsAtRest) {
    const AppearCase& c = GetParam();
    // Handed to each animation type, though only ScaleFromButton may start there. The other cases
    // expect different starting points.
    const Engine::Vec3 button{-300, -500, 0};
    Engine::Node* a = Manager()->CreatePopUp(*A);
    // Leaves the popup off its place before it is hidden, so the reopening has an old position to
    // deal with. The moving types must end at 0, 0, while ScaleSmallToBig keeps 50, 80.
    a->SetLocalPosition({50, 80, 0});
    Counts(a).ClosePopUp(false, false);

    Manager()->CreatePopUp(*A, c.Type, APPEAR_SECONDS, button);
    // Read before any time is stepped, so CreatePopUp itself must set the first pose. The button's
    // place is a world position, hence the different reading for that type.
    const Engine::Vec3 start =
        c.Type == PopUpAppearType::ScaleFromButton ? a->WorldPosition() : a->LocalPosition();
    EXPECT_NEAR(start.x, c.StartPosition.x, 1e-3);
    EXPECT_NEAR(start.y, c.StartPosition.y, 1e-3);
    EXPECT_NEAR(a->LocalScale().x, c.StartScale.x, 1e-3);
    EXPECT_NEAR(a->LocalScale().y, c.StartScale.y, 1e-3);

    Game.StepSeconds(0.5);
    const Engine::Vec3 end =
        c.Type == PopUpAppearType::ScaleFromButton ? a->WorldPosition() : a->LocalPosition();
    const bool moves = c.Type != PopUpAppearType::ScaleSmallToBig;
    EXPECT_NEAR(end.x, moves ? 0 : 50, 1e-3);
    EXPECT_NEAR(end.y, moves ? 0 : 80, 1e-3);
    // Scale 1 is also this screen's target scale, where a flight from a button ends.
    EXPECT_EQ(a->LocalScale(), Engine::Vec3::One());
}

// The moving cases start at x 0 and not at the leftover 50, so the old position is dropped at once
// and not blended in. The lambda names each test after its case, and GoogleTest needs those names
// to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Types, EntryAnimationTest,
    ::testing::Values(
        AppearCase{"MoveDownToUp", PopUpAppearType::MoveDownToUp, {0, -1000, 0}, {1, 1, 1}},
        AppearCase{"MoveUpToDown", PopUpAppearType::MoveUpToDown, {0, 1500, 0}, {1, 1, 1}},
        AppearCase{"ScaleSmallToBig", PopUpAppearType::ScaleSmallToBig, {50, 80, 0}, {0.7f, 0.7f, 1}},
        AppearCase{"ScaleFromButton", PopUpAppearType::ScaleFromButton, {-300, -500, 0}, {0.2f, 0.2f, 1}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UIPopUpManagerTest, OpeningAgainDuringTheGrowStartsFromTheRestingScale) {
    Engine::Node* a = Manager()->CreatePopUp(*A, PopUpAppearType::ScaleSmallToBig, APPEAR_SECONDS);
    // A quarter of the animation, so the popup is caught between 0.7 and 1.
    Game.StepSeconds(0.1);
    ASSERT_LT(a->LocalScale().x, 1.0f);

    // The popup is still open here, yet its animation restarts. If the half-grown scale were taken
    // as the resting one, the second run would end below 1.
    Manager()->CreatePopUp(*A, PopUpAppearType::ScaleSmallToBig, APPEAR_SECONDS);
    EXPECT_NEAR(a->LocalScale().x, 0.7f, 1e-4);
    Game.StepSeconds(0.5);
    EXPECT_EQ(a->LocalScale(), Engine::Vec3::One());
}

TEST_F(UIPopUpManagerTest, EntryAnimationsRunWhileTheGameClockIsStopped) {
    Engine::Node* a = Manager()->CreatePopUp(*A, PopUpAppearType::MoveDownToUp, APPEAR_SECONDS);
    // The time scale is global, so it is set back to 1 before the check and later tests run at
    // normal speed.
    Engine::Time::SetTimeScale(0);
    Game.StepSeconds(0.5);
    Engine::Time::SetTimeScale(1);
    EXPECT_NEAR(a->LocalPosition().y, 0, 1e-3);
}

TEST_F(UIPopUpManagerTest, ATemplateThatDoesNotLoadOpensNothing) {
    // The button reference names a node that the template does not have, which makes the whole
    // template fail to load.
    auto broken = Template("Tests/Broken", R"({"type": "CountingPopUp", "m_btnClosePopUp": "@Nowhere"})");
    EXPECT_EQ(Manager()->CreatePopUp(*broken), nullptr);
    EXPECT_EQ(Manager()->CreatePopUp("Mewtune/Popup/NoSuchPopUp"), nullptr);
    // The typed form has to pass the null on instead of looking for a controller on a missing
    // node.
    EXPECT_EQ(Manager()->CreatePopUp<CountingPopUp>("Mewtune/Popup/NoSuchPopUp"), nullptr);
    // A failed opening must leave no list entry and no dim background behind, or the player would
    // face a darkened screen with nothing to close.
    EXPECT_EQ(Manager()->PopUpCount(), 0u);
    EXPECT_FALSE(Dim()->ActiveSelf());
}

TEST_F(UIPopUpManagerTest, TheTypedFormGivesThePopupsController) {
    CountingPopUp* controller = Manager()->CreatePopUp<CountingPopUp>(*A);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetNode(), Manager()->PopUpAt(0));
}

struct TargetScaleCase {
    int Width, Height;
    float Scale;
};

class TargetScaleTest : public UIPopUpManagerTest, public ::testing::WithParamInterface<TargetScaleCase> {};

// The layer is instantiated once the screen has its size, because the expected scale belongs to
// that size.
TEST_P(TargetScaleTest, PopupsShrinkOnlyOnScreensWiderThanTheLayout) {
    const TargetScaleCase& c = GetParam();
    ScreenSize screen(c.Width, c.Height);
    ASSERT_NE(Engine::Prefab::Instantiate("Prefabs/PopupLayer"), nullptr);

    EXPECT_NEAR(Manager()->TargetScale().x, c.Scale, 1e-4);
    EXPECT_NEAR(Manager()->TargetScale().y, c.Scale, 1e-4);
    EXPECT_EQ(Manager()->TargetScale().z, 1);
    // With false as the second argument the popup takes the screen's target scale, and with true
    // it stays at scale 1 on the same screen.
    EXPECT_EQ(Manager()->CreatePopUp(*A, false)->LocalScale(), Manager()->TargetScale());
    EXPECT_EQ(Manager()->CreatePopUp(*B, true)->LocalScale(), Engine::Vec3::One());
}

// The third case equals 1080/1920 divided by 1536/2048, or 0.5625 / 0.75 = 0.75. The same sum
// gives 1.25 for 1080 by 2400, where the expected scale stays at 1, so popups are never enlarged.
INSTANTIATE_TEST_SUITE_P(Screens, TargetScaleTest,
                         ::testing::Values(TargetScaleCase{1080, 2400, 1}, TargetScaleCase{1080, 1920, 1},
                                           TargetScaleCase{1536, 2048, 0.75f}));

} // namespace
} // namespace Quillfen::Purrvale::UI

/*
 * Checks that closing a popup by its button waits for the close animation when the controller has
 * an animator, and hides the popup at once when it has none.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "game/ui/MT_UIPopUp.h"
#include "tests/game/ui/PopupFixture.h"

namespace Quillfen::Purrvale::UI {
namespace {

// A popup that shrinks away over 0.3 s when closed, and whose entry state puts it back.
constexpr const char* ANIMATED_CONTROLLER =
    R"({"type": "MT_UIPopUp", "m_btnClosePopUp": "@BtnClose", "m_anim": "@"},
    {"type": "Animator", "entryState": "open", "states": [
      {"name": "open", "steps": [{"kind": "scale", "value": 1, "duration": 0}]},
      {"name": "close", "steps": [{"kind": "scale", "value": 0.5, "duration": 0.3}]}]})";

class MT_UIPopUpTest : public PopupFixture {};

TEST_F(MT_UIPopUpTest, TheCloseButtonHidesThePopupOnlyOnceItsCloseAnimationHasPlayed) {
    Engine::Node* popUp = Manager()->CreatePopUp(*Template("Tests/Animated", ANIMATED_CONTROLLER));
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(Game.TapNode("PopupLayer/Popups/Animated/BtnClose"));
    EXPECT_GT(Engine::AudioEngine::LiveVoices(), 0);
    // Halfway through the 0.3 s close, so the popup is still active but already below full scale.
    // The next step brings the total to 0.4 s, past the end.
    Game.StepSeconds(0.15);
    EXPECT_TRUE(popUp->ActiveSelf());
    EXPECT_LT(popUp->LocalScale().x, 1.0f);

    Game.StepSeconds(0.25);
    EXPECT_FALSE(popUp->ActiveSelf());
    EXPECT_FALSE(Manager()->IsAnyPopupActive());

    // Opened again, it is whole again.
    Manager()->CreatePopUp(*Template("Tests/Animated", ANIMATED_CONTROLLER));
    // One frame lets the zero-length "open" state set the scale back to 1. The check reads the
    // first node, so it relies on the manager showing that node again.
    Game.StepFrames(1);
    EXPECT_EQ(popUp->LocalScale(), Engine::Vec3::One());
}

TEST_F(MT_UIPopUpTest, WithoutAnAnimatorTheCloseButtonHidesThePopupAtOnce) {
    Engine::Node* popUp = Manager()->CreatePopUp(
        *Template("Tests/Plain", R"({"type": "MT_UIPopUp", "m_btnClosePopUp": "@BtnClose"})"));
    // No time is stepped between this tap and the check, so a delayed close would fail.
    ASSERT_TRUE(Game.TapNode("PopupLayer/Popups/Plain/BtnClose"));
    EXPECT_FALSE(popUp->ActiveSelf());
}

} // namespace
} // namespace Quillfen::Purrvale::UI

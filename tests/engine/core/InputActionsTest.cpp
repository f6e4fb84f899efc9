/*
 * Feeds injected keys and pad states through the frame loop and checks which actions they press,
 * hold and release, then how bindings are swapped, stored and parsed. Queries answer for the
 * latest step, so a test injects input, calls Frame() and only then looks. The loop and the
 * bindings are static state shared between tests, so the fixture resets both before and after a
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"

using namespace Engine;

namespace {

class InputActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        InputActions::ResetToDefaults();
    }
    void TearDown() override {
        FrameLoop::Reset();
        InputActions::ResetToDefaults();
    }
    static void Frame() { FrameLoop::Step(1.0 / 60); }
    // The table is indexed by the action's numeric value, so reordering the enum moves the entries
    // with it.
    static const InputActions::Binding& Of(InputAction action) {
        return InputActions::Current()[static_cast<std::size_t>(action)];
    }
};

TEST_F(InputActionsTest, KeysButtonsAndTheStickEachWorkTheirAction) {
    Input::InjectKeyDown(LetterKey('A'));
    Frame();
    EXPECT_TRUE(InputActions::Pressed(InputAction::MoveLeft));
    // With no new input, a second step turns the press into a hold: Pressed lasts one frame while
    // Held goes on until the key goes up.
    Frame();
    EXPECT_FALSE(InputActions::Pressed(InputAction::MoveLeft));
    EXPECT_TRUE(InputActions::Held(InputAction::MoveLeft));
    Input::InjectKeyUp(LetterKey('A'));
    Frame();
    EXPECT_TRUE(InputActions::Released(InputAction::MoveLeft));

    Input::SetPadState(1u << static_cast<unsigned>(PadButton::B), {});
    Frame();
    EXPECT_TRUE(InputActions::Pressed(InputAction::Back));
    // The stick leans past the press threshold, and lets go only below the release one.
    Input::SetPadState(0, {0.6f, 0});
    Frame();
    EXPECT_TRUE(InputActions::Pressed(InputAction::MoveRight));
    // Together 0.4 (still held) and 0.3 (released) pin the release threshold between them; 0.6
    // bounds the press threshold from above.
    Input::SetPadState(0, {0.4f, 0});
    Frame();
    EXPECT_TRUE(InputActions::Held(InputAction::MoveRight));
    Input::SetPadState(0, {0.3f, 0});
    Frame();
    EXPECT_TRUE(InputActions::Released(InputAction::MoveRight));
}

TEST_F(InputActionsTest, ShiftTabGoesBackAndNotForward) {
    Input::InjectKeyDown(Key::Tab);
    Frame();
    EXPECT_TRUE(InputActions::Pressed(InputAction::Next));
    EXPECT_FALSE(InputActions::Pressed(InputAction::Previous));
    Input::InjectKeyUp(Key::Tab);
    // Tab is let go so that it can be pressed afresh, and Shift goes down a frame earlier so that
    // it is already held when Tab arrives.
    Input::InjectKeyDown(Key::LeftShift);
    Frame();
    Input::InjectKeyDown(Key::Tab);
    Frame();
    EXPECT_TRUE(InputActions::Pressed(InputAction::Previous));
    EXPECT_FALSE(InputActions::Pressed(InputAction::Next));
}

TEST_F(InputActionsTest, AChangedKeyTakenFromAnotherActionGivesItTheOldOne) {
    // Escape belongs to Back by default, so this is a swap: MoveLeft takes Escape and Back
    // receives the A that MoveLeft gave up. Neither action is left without a key.
    InputActions::SetKey(InputAction::MoveLeft, Key::Escape);
    EXPECT_EQ(Of(InputAction::MoveLeft).Keys[0], Key::Escape);
    EXPECT_EQ(Of(InputAction::Back).Keys[0], LetterKey('A'));
    // Left was already MoveLeft's own second key. Moving it to the first slot empties the second
    // to Key::Unknown.
    InputActions::SetKey(InputAction::MoveLeft, Key::Left);
    EXPECT_EQ(Of(InputAction::MoveLeft).Keys[1], Key::Unknown) << "the alternative is not counted twice";
    // Buttons swap in the same way: Confirm takes B from Back, and Back gets Confirm's old A.
    InputActions::SetButton(InputAction::Confirm, PadButton::B);
    EXPECT_EQ(Of(InputAction::Back).Buttons[0], PadButton::A);
}

TEST_F(InputActionsTest, StoredBindingsComeBackAndADamagedTextKeepsTheDefaults) {
    InputActions::SetKey(InputAction::MoveLeft, LetterKey('J'));
    InputActions::SetButton(InputAction::Confirm, PadButton::X);
    const std::string text = InputActions::Serialize(InputActions::Current());
    EXPECT_EQ(InputActions::Parse(text), InputActions::Current());

    const InputActions::Bindings& defaults = InputActions::Defaults();
    struct Case {
        std::string Text;
        InputAction Action;
    };
    // A faulty entry is dropped whole: in "MoveLeft=Q|Triangle" the usable Q goes with the unknown
    // button, and the action keeps its default.
    const Case cases[] = {
        {"", InputAction::MoveLeft},
        {"nonsense;;==|", InputAction::MoveLeft},
        {"MoveLeft=Q|Triangle", InputAction::MoveLeft},       // an unknown button
        {"MoveLeft=|DPadLeft", InputAction::MoveLeft},        // no key
        {"MoveLeft=F13|DPadLeft", InputAction::MoveLeft},     // an unknown key
        {"MoveLeft=Q,W,E|DPadLeft", InputAction::MoveLeft},   // too many keys
        {"Jump=Q|A", InputAction::MoveLeft},                  // an unknown action
        {"MoveLeft=Q|;MoveRight=Q|", InputAction::MoveRight}, // the same key twice
    };
    for (const Case& c : cases) {
        const InputActions::Bindings parsed = InputActions::Parse(c.Text);
        EXPECT_EQ(parsed[static_cast<std::size_t>(c.Action)], defaults[static_cast<std::size_t>(c.Action)])
            << c.Text;
    }
    // Index 0 is MoveLeft. An empty button list after the bar is accepted, so the entry itself is
    // valid and only the later claim on Q is refused.
    EXPECT_EQ(InputActions::Parse("MoveLeft=Q|;MoveRight=Q|")[0].Keys[0], LetterKey('Q'))
        << "the first of two actions on one key keeps it";
}

} // namespace

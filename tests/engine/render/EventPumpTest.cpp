/*
 * Pushes made-up SDL events into the queue and checks what they become in Input, Screen, Window
 * and FrameLoop. The usual path is a helper that queues an event, then Frame(), which pumps the
 * queue and steps the loop so that the new input state can be read. Tests that check the quit or
 * pause state pump without stepping. SDL, FrameLoop and Screen are shared by the whole process, so
 * the fixture resets the loop on both sides of a test and restores the screen size.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/render/EventPump.h"
#include "engine/render/Window.h"

using namespace Engine;

namespace {

// Records each pause callback in order, so a repeated or missing one shows up in the list.
struct PauseLog : Behaviour {
    std::vector<bool> Pauses;
    void OnApplicationPause(bool paused) override { Pauses.push_back(paused); }
};

// A real window on SDL's dummy video driver, with the events a desktop would send.
class EventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        FrameLoop::Reset();
        std::string error;
        ASSERT_TRUE(window.Open({}, error)) << error;
        pump.Pump(); // whatever the driver itself sent on opening
    }
    void TearDown() override {
        window.Close();
        FrameLoop::Reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // Pumps the pushed events and steps a frame, so Input shows them.
    void Frame() {
        // Pumping comes first: the step makes the queued input current, so the other order would
        // show it a frame late.
        pump.Pump();
        FrameLoop::Step(1.0 / 60);
    }
    // SDL copies the event into its queue, so passing a local is fine. It returns 1 when the event
    // was queued, and other values mean it was filtered out or failed.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so the position
        // must go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        // The event carries the real window's id, as one from SDL would.
        e.window.windowID = window.Id();
        Push(e);
    }
    static void KeyUp(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        Push(e);
    }
    static void KeyDown(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }

    Window window;
    // The pump is built from the window, so it must be declared after it.
    EventPump pump{window};
};

TEST_F(EventPumpTest, OpensPortraitAndReportsItsPixelsToTheScreen) {
    EXPECT_EQ(window.PixelWidth(), 540);
    EXPECT_EQ(window.PixelHeight(), 960);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Handle()), "Purrvale");
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(EventPumpTest, TheLeftMouseButtonIsTouchZero) {
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    // Other buttons, and the mouse that SDL makes up from touches, are not the finger.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);
    // SDL marks mouse events made from touches with this id, and counting them would report one
    // finger twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{30, 40}));

    Mouse(SDL_MOUSEMOTION, 50, 90);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    // From (30, 40) to (50, 90) is a move of (20, 50).
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, (Vec2{20, 50}));

    Mouse(SDL_MOUSEBUTTONUP, 50, 90);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // The touch is shown as Ended for one frame and is gone in the next.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(EventPumpTest, FingersTakeFreeTouchIdsFromOneInWindowPixels) {
    // SDL's finger ids are arbitrary numbers, so they are mapped to small ones, with 0 left to the
    // mouse. In a window of 540 by 960, (0.5, 0.25) is pixel (270, 240).
    Finger(SDL_FINGERDOWN, 701, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 702, 0.1f, 0.1f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{270, 240}));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 2);

    Finger(SDL_FINGERUP, 701, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 999, 0.9f, 0.9f); // a finger that never went down
    // This frame lets the lifted finger finish and frees its id 1, which finger 703 then takes,
    // while finger 702 keeps id 2.
    Frame();
    Finger(SDL_FINGERDOWN, 703, 1.0f, 1.0f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{540, 960}));
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Stationary);
}

TEST_F(EventPumpTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    // No release is sent between the two keys, yet the second must still count as a new press.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        KeyDown(key);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << key;
    }
    KeyDown(SDLK_ESCAPE, true); // held down: the system repeats it, the game must not
    // A letter key must not be taken for the back key either.
    KeyDown(SDLK_a);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(EventPumpTest, KeysAreHeldFromTheirPressToTheirRelease) {
    KeyDown(SDLK_LEFT);
    KeyDown(SDLK_d);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKeyDown(LetterKey('D')));
    // With no new events, the key stays held but no longer counts as just pressed.
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Left)) << "held";
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    KeyUp(SDLK_LEFT);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    // D was not released, so letting go of Left must leave it held.
    EXPECT_TRUE(Input::GetKey(LetterKey('D')));
}

TEST_F(EventPumpTest, AWideWindowShowsThePortraitScreenBetweenBarsAndTheMouseLandsOnIt) {
    struct Case {
        int Width, Height;
        ScreenRect Expected;
    };
    // A window wider than 3:4 is limited by its height: 900 * 3 / 4 = 675, and the bars take (1600
    // - 675) / 2, cut to 462. One taller than 9:21 is limited by its width: 400 * 21 / 9 gives
    // 933, and (1200 - 933) / 2 is cut to 133.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},    // a phone shape fills the window
        {768, 1024, {0, 0, 768, 1024}},  // 3:4, the widest shape laid out for
        {1600, 900, {462, 0, 675, 900}}, // a desktop monitor: bars at the sides
        {400, 1200, {0, 133, 400, 933}}, // taller than 9:21: bars above and below
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::PortraitViewport(c.Width, c.Height), c.Expected) << c.Width << "x" << c.Height;

    SDL_SetWindowSize(window.Handle(), 1600, 900);
    // No events are pumped between the resize and the checks, so the new size is read directly.
    window.RefreshSize();
    const ScreenRect view = window.Viewport();
    EXPECT_EQ(Screen::Width(), view.Width);
    EXPECT_EQ(Screen::Height(), view.Height);
    EXPECT_LT(view.Width, window.PixelWidth());
    // Mouse events use window points, so the pixel centre is divided by the display scale before
    // it is sent.
    const Vec2 ppp = window.PixelsPerPoint();
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(window.PixelWidth() / 2 / ppp.x),
          static_cast<int>(window.PixelHeight() / 2 / ppp.y));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The centre of the window must be the centre of the view, counted from the view's own corner.
    // The tolerance covers the rounding to whole points and of the bars.
    EXPECT_NEAR(Input::GetTouch(0).Position.x, view.Width / 2.0f, 2);
    EXPECT_NEAR(Input::GetTouch(0).Position.y, view.Height / 2.0f, 2);
}

TEST_F(EventPumpTest, F11SwitchesToFullScreenAndBack) {
    KeyDown(SDLK_F11);
    Frame();
    EXPECT_TRUE(window.IsFullscreen());
    // The release makes the second F11 a separate press.
    KeyUp(SDLK_F11);
    KeyDown(SDLK_F11);
    Frame();
    EXPECT_FALSE(window.IsFullscreen());
}

TEST_F(EventPumpTest, ClosingTheWindowRequestsAQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The pump alone must pass on the request, without a frame step.
    pump.Pump();
    EXPECT_TRUE(FrameLoop::QuitRequested());
}

// Being minimised and being unfocused are two separate reasons to pause, and the game resumes when
// both have ended.
TEST_F(EventPumpTest, MinimisedOrUnfocusedIsTheBackground) {
    auto* log = Node::Create("log")->AddComponent<PauseLog>();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pump.Pump();
    EXPECT_TRUE(FrameLoop::ApplicationPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    pump.Pump();
    EXPECT_TRUE(FrameLoop::ApplicationPaused()) << "restored but still not focused";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump.Pump();
    EXPECT_FALSE(FrameLoop::ApplicationPaused());
    // Four window events give just two callbacks, because the second reason to pause and the first
    // recovery do not change the combined state.
    EXPECT_EQ(log->Pauses, (std::vector<bool>{true, false}));
}

} // namespace

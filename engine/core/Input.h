#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// Screen positions are in window pixels, origin at the top left, y pointing down.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position;
    Vec2 DeltaPosition;
};

// The keys the game hears. A to Z and 0 to 9 follow each other, so a letter is Key::A + n.
enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Space,
    Return,
    Left,
    Right,
    Up,
    Down,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    F11,
    A,
    Z = A + 25,
    Num0,
    Num9 = Num0 + 9,
    Count
};

// The key of a capital letter: LetterKey('D').
constexpr Key LetterKey(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<Key>(static_cast<int>(Key::A) + (letter - 'A'))
                                          : Key::Unknown;
}

// A game controller's buttons by their place on the pad (A is the bottom face button). The
// stick's four directions count as buttons too, held while the left stick leans that way
// past STICK_PRESS, so a binding can name either.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    Count
};

// One piece of input as a frame takes it in: a pointer going down, moving or going up, a key
// going down or up, or the controllers' held buttons changing (stick directions included).
struct InputRecord {
    enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Pad };
    Kind What = Kind::PointerDown;
    int Id = 0;
    Vec2 Position;
    Key KeyCode = Key::Unknown;
    std::uint32_t Buttons = 0;
};

// Touch, pointer, key and game controller state for the current frame. The platform layer
// (SDL events, the controller poller) and tests (and the --script option) feed it through
// the Inject and Set calls; BeginFrame turns what arrived since the last frame into this
// frame's state. A mouse is touch 0. A key pressed and released within one frame still
// shows as pressed that frame, and as released the next.
class Input {
  public:
    static constexpr int MAX_TOUCHES = 10;

    static int TouchCount();
    static const Touch& GetTouch(int index);
    static bool GetMouseButtonDown(int button); // pressed this frame (button 0 = primary)
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // released this frame
    static Vec2 MousePosition();
    static bool GetKeyDown(Key key); // pressed this frame
    static bool GetKey(Key key);     // held
    static bool GetKeyUp(Key key);   // released this frame
    // The first key pressed this frame, or Unknown: what a binding being changed takes.
    static Key FirstKeyDown();
    // Names as scripts and saved bindings spell them: "Escape", "Left", "Tab", "F11",
    // "A".."Z", "0".."9"...; Unknown and "" for anything else.
    static Key KeyFromName(std::string_view name);
    static std::string_view KeyName(Key key);

    // The game controllers, merged: a button is held while it is held on any pad.
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    static PadButton FirstPadButtonDown(); // Count when none
    // The left stick, each axis from -1 to 1, x to the right and y down.
    static Vec2 PadStick();
    // "A", "B", "DPadLeft", "StickLeft"...; Count and "" for anything else.
    static PadButton PadButtonFromName(std::string_view name);
    static std::string_view PadButtonName(PadButton button);
    static constexpr float STICK_PRESS = 0.5f;
    // A leaning stick lets go of its direction only below this, so it does not flicker.
    static constexpr float STICK_RELEASE = 0.35f;

    static void InjectPointerDown(int id, Vec2 position);
    static void InjectPointerMove(int id, Vec2 position);
    static void InjectPointerUp(int id, Vec2 position);
    static void InjectKeyDown(Key key);
    // A file or folder dropped onto the window, by its path.
    static void InjectDrop(std::string path);
    // What was dropped since the last frame, in the order dropped.
    static const std::vector<std::string>& DroppedPaths();
    static void InjectKeyUp(Key key);
    // What the controllers hold now (one bit per PadButton, the stick's left out) and the
    // stick; the controller poller sets it once a frame before input is read.
    static void SetPadState(std::uint32_t buttons, Vec2 stick);

    // Sees every piece of input as BeginFrame takes it, in order, on the main thread; empty
    // to stop. The pad's buttons are reported as held after the stick's directions joined them.
    using Observer = std::function<void(const InputRecord&)>;
    static void SetObserver(Observer observer);
    // While false, the Inject and SetPadState calls (the window, the controllers, scripts)
    // are dropped and only Replay feeds the frames, so a recorded run plays back untouched.
    static void SetLiveInput(bool accepted);
    static bool LiveInput();
    // Feeds a recorded piece of input for the next frame, whatever SetLiveInput says. A Pad
    // record holds the buttons; a stick direction among them leans the stick fully that way.
    static void Replay(const InputRecord& record);
    // Forgets what is held (touches, keys, buttons) without reporting it, keeping what is
    // queued: a recording and its playback start from nothing held.
    static void ReleaseAll();

    // Frame loop only.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine

#pragma once
#include <array>
#include <cstdint>
#include <string_view>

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

enum class Key : std::uint8_t { Unknown, Escape, Space, Return, Left, Right, Up, Down, Count };

// Touch, pointer and key state for the current frame. The platform layer (SDL events) and
// tests (and the --script option) feed it through the Inject calls; BeginFrame turns what
// arrived since the last frame into this frame's state. A mouse is touch 0.
class Input {
  public:
    static constexpr int MAX_TOUCHES = 10;

    static int TouchCount();
    static const Touch& GetTouch(int index);
    static bool GetMouseButtonDown(int button); // pressed this frame (button 0 = primary)
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // released this frame
    static Vec2 MousePosition();
    static bool GetKeyDown(Key key);
    static Key KeyFromName(std::string_view name);

    static void InjectPointerDown(int id, Vec2 position);
    static void InjectPointerMove(int id, Vec2 position);
    static void InjectPointerUp(int id, Vec2 position);
    static void InjectKeyDown(Key key);

    // Frame loop only.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine

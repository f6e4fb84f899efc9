#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Input.h"

union SDL_Event;

namespace Engine {

class Window;

// Turns SDL's events into what the engine hears: the mouse is touch 0, each finger of a
// touch screen takes a free touch id from 1 up, positions are in the window's pixels (as
// Screen reports them), Escape and the Android back key are Key::Escape (the back key).
// Closing the window requests the frame loop to quit; minimising it or losing focus
// sends the app to the background until it is restored and focused again.
// Runs as a FramePhase::Input system of a window run. Main thread only.
class EventPump {
  public:
    explicit EventPump(Window& window) : m_window(window) {}

    // Handles every event SDL has queued since the last call.
    void Pump();

  private:
    void Handle(const SDL_Event& event);
    // The touch id of an SDL finger; a new finger takes a free id. -1 when all are taken
    // (or, without `take`, when the finger holds none).
    int TouchIdOf(std::int64_t finger, bool take);
    void UpdateBackground();

    // Slot i holds the SDL finger behind touch id i; the mouse owns id 0.
    std::array<std::int64_t, Input::MAX_TOUCHES> m_fingers{};
    std::array<bool, Input::MAX_TOUCHES> m_fingerDown{};
    Window& m_window;
    bool m_minimized = false;
    bool m_unfocused = false;
};

} // namespace Engine

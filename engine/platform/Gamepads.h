#pragma once
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace Engine {

// SDL's game controllers, read into Input once a frame: each connected controller's buttons
// and left stick, merged, so any pad plays. Controllers are found when they are plugged in
// and let go when they are pulled out. The poller reads the controllers' state rather than
// their events, so it works the same in a window and headless, where nothing pumps SDL's
// event queue.
//
// A virtual controller (SDL's virtual joystick) stands in for a real one where there is
// none: timed input scripts press its buttons, and it goes through the same mapping and
// polling as a real pad. Main thread only.
class Gamepads {
  public:
    static constexpr int MAX_CONTROLLERS = 4;
    // Stick travel below this share counts as resting: worn sticks do not sit at 0.
    static constexpr float DEAD_ZONE = 0.2f;

    // Starts SDL's controller support; false with the reason when SDL has none.
    static bool Start(std::string& error);
    // Closes every controller (and the virtual one) and gives the subsystem back.
    static void Stop();
    static bool Started();

    // Once a frame before input is read: finds new controllers, drops removed ones and hands
    // Input their state.
    static void Poll();
    static int ConnectedCount();

    // Attaches the virtual controller (starting the support if needed); attaching again
    // changes nothing. False with the reason when SDL refuses.
    static bool AttachVirtual(std::string& error);
    // Presses or lets go a button of the virtual controller; the stick's directions lean its
    // left stick all the way. Takes effect at the next Poll. Nothing without one attached.
    static void SetVirtualButton(PadButton button, bool down);
};

} // namespace Engine

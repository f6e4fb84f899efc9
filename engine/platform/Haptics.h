#pragma once

namespace Engine {

// Short vibrations. A desktop has no vibration motor, so they go to the rumble motors of a
// connected game controller, and to nothing when there is none. Main thread only.
class Haptics {
  public:
    // Starts SDL's game-controller support (it needs no video); safe to call again. Vibrate
    // does nothing until this has run, so headless runs and tests that never call it stay
    // off the device layer.
    static void Initialize();

    // Rumbles the first connected game controller for this long; 0 or less does nothing.
    static void Vibrate(int milliseconds);
};

} // namespace Engine

#pragma once
#include "app/LiveRun.h"
#include "engine/core/Math.h"

namespace Quillfen {

// The --autoplay bot: it plays a song run through the touch screen as a good player would.
// It puts a finger down on the play field to start (or resume) play, then slides it each
// frame so the cat stands under the tile it has to eat next, and lifts it when the app goes
// to the background. Its touches go through the engine's input queue like the player's.
class Autoplay {
  public:
    // Once a frame, before input is read.
    void Play();
    // The song run it played has ended and the scene after it is active (or the scene the
    // run asked for cannot be opened).
    bool Finished() const;

  private:
    static constexpr int FINGER = 0;
    // Where the finger goes down, as fractions of the screen: over the field, below the HUD.
    static constexpr Engine::Vec2 PRESS_AT{0.5f, 0.6f};

    void Press();
    void Lift();
    // Slides the finger so the cat moves to `x` (world units).
    void Steer(float catX, float x);

    LiveRun m_run;
    bool m_down = false;
    Engine::Vec2 m_finger;
    bool m_runEnded = false;
};

} // namespace Quillfen

#pragma once
#include "app/LiveRun.h"
#include "engine/core/Math.h"
#include "game/records/ImportRules.h"

namespace Quillfen {

// The --autoplay bot: it plays a song run through the touch screen as a good player would.
// It puts a finger down on the play field to start (or resume) play, then slides it each
// frame so the cat stands under the tile it has to eat next, and lifts it when the app goes
// to the background. Its touches go through the engine's input queue like the player's.
//
// The human bot is a playability check: it sets off towards a new tile only a reaction time
// after that tile became the next one, and moves the cat no faster than a finger can
// (HUMAN_FINGER: 0.05 s and 30 world units a second, about five screen widths a second);
// the import rules space imported charts for exactly this finger.
class Autoplay {
  public:
    explicit Autoplay(bool human = false) : m_human(human) {}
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

    bool m_human = false;
    // The tile being steered for, and the game time it became the target.
    const Engine::Node* m_target = nullptr;
    double m_targetSince = 0.0;
    LiveRun m_run;
    bool m_down = false;
    Engine::Vec2 m_finger;
    bool m_runEnded = false;
};

} // namespace Quillfen

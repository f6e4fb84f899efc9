#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "game/records/ReplayDataModel.h"

namespace Quillfen::Purrvale::Mewtune {

// Plays a recorded run's frames back: from the frame after Begin, each frame runs on its
// recorded step and takes in the recorded input, and the scroll takes the recorded song clock
// readings, so the run goes exactly as it went. Live input (the window, controllers) is shut
// out meanwhile; once the recording runs out the frames go back to the clock's step.
class ReplayPlayer {
  public:
    ReplayPlayer() = default;
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void Begin(std::shared_ptr<const ReplayDataModel> replay);
    // Gives the frames and the input back to the live ones.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    const ReplayDataModel* Replay() const { return m_replay.get(); }
    // The next song clock reading the scroll took; NaN when it had none (or the recording
    // has run out).
    double NextClock();

  private:
    double Step(double clockDelta);
    void OnFrame();
    void ReleaseDue();
    void SendPad();

    struct Held {
        bool IsPad;
        Engine::Key KeyCode;
        Engine::PadButton Button;
        double Start;
        double Until;
    };

    std::shared_ptr<const ReplayDataModel> m_replay;
    bool m_playing = false;
    std::size_t m_stepRun = 0;
    int m_stepInRun = 0;
    std::size_t m_nextClock = 0;
    std::size_t m_nextInput = 0;
    double m_runTime = 0;
    std::vector<Held> m_held;
    std::uint32_t m_pad = 0;
    Engine::FrameLoop::SystemToken m_frameToken = 0;
};

} // namespace Quillfen::Purrvale::Mewtune

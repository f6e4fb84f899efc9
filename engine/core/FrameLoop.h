#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Signal.h"

namespace Engine {

// Where an engine system runs inside a frame:
//   Input      before input is read (window events, headless audio pump)
//   Update     after behaviours' Update and the routines (tweens, particles, animators)
//   LateUpdate after behaviours' LateUpdate (layout)
//   Render     drawing
enum class FramePhase { Input, Update, LateUpdate, Render, Count };

// Supplies the unscaled step of each frame: a fixed step headless, the paced real clock in a window.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual double NextDelta() = 0;
};

class FixedStepClock final : public FrameClock {
  public:
    explicit FixedStepClock(double step) : m_step(step) {}
    double NextDelta() override { return m_step; }

  private:
    double m_step;
};

// Real time, paced to Time::TargetFrameRate (sleeping off the rest of each frame). A stall
// is reported as at most MAX_STEP so the game never jumps far in one frame.
class RealClock final : public FrameClock {
  public:
    static constexpr double MAX_STEP = 0.1;
    double NextDelta() override;

  private:
    double m_last = -1;
    double m_nextFrame = 0;
};

class FrameLoop {
  public:
    using SystemToken = Signal<>::Token;

    // One frame: time, input, main-thread work, Start/Update, routines, systems, LateUpdate,
    // render, end-of-frame routines, deferred destroys, scene loads.
    static void Step(double unscaledDelta);
    // Steps frames until `stop` says so or a quit is requested.
    static void Run(FrameClock& clock, const std::function<bool()>& stop);
    static bool InFrame();

    // Decides each frame's step from the one the clock gave (a recorded run plays back on
    // the steps it was recorded with); empty to take the clock's.
    using StepSource = std::function<double(double clockDelta)>;
    static void SetStepSource(StepSource source);

    static SystemToken AddSystem(FramePhase phase, std::function<void()> system);
    static void RemoveSystem(FramePhase phase, SystemToken token);

    // The app went to the background (true) or came back (false): every live behaviour hears it.
    static void SetApplicationPaused(bool paused);
    // Hears each SetApplicationPaused after the behaviours did (a recording keeps them); empty
    // to stop.
    using PauseObserver = std::function<void(bool paused)>;
    static void SetPauseObserver(PauseObserver observer);
    static bool ApplicationPaused();

    static void RequestQuit();
    static bool QuitRequested();

    // Measurements of the last frame.
    static std::uint64_t LastFrameAllocations();
    static double LastUpdateMs();
    static double LastRenderMs();

    static void QueueDestroy(std::uint64_t nodeSerial);
    // Tears down every scene and resets the clock, input, routines and queues (tests, restart).
    static void Reset();
};

} // namespace Engine

#pragma once
#include <cstdint>

namespace Engine {

// The frame clock. The frame loop advances it with the unscaled step it was given: the
// measured real step in a window, the fixed step headless. "Real time" is always the sum
// of unscaled steps, so headless realtime waits are exact and deterministic.
class Time {
  public:
    static double DeltaTime() { return s_delta; }
    static double UnscaledDeltaTime() { return s_unscaledDelta; }
    static double TimeSinceStart() { return s_time; }
    static double UnscaledTime() { return s_unscaledTime; }
    static double RealtimeSinceStartup() { return s_unscaledTime; }
    static std::int64_t FrameCount() { return s_frameCount; }
    static double TimeScale() { return s_timeScale; }
    static void SetTimeScale(double scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    // Frame loop only.
    static void Advance(double unscaledDelta);
    static void Reset();

  private:
    static inline double s_delta = 0, s_unscaledDelta = 0, s_time = 0, s_unscaledTime = 0;
    static inline double s_timeScale = 1.0;
    static inline std::int64_t s_frameCount = 0;
    static inline int s_targetFrameRate = 60;
};

} // namespace Engine

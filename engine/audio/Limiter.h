#pragma once

namespace Engine {

// Keeps the mixed bus under full scale. When a frame would pass the ceiling the gain drops
// at once to just what keeps it under, then recovers smoothly, so a loud moment ducks the
// mix for a fraction of a second instead of clipping. Below the ceiling the signal passes
// untouched. Runs on the mixing thread.
class Limiter {
  public:
    static constexpr float CEILING = 0.98f;
    static constexpr float RELEASE_SECONDS = 0.1f;

    explicit Limiter(int sampleRate);

    // Interleaved stereo, in place. A frame that is not a finite number is replaced by
    // silence, so one broken sample never reaches the speakers or sticks in the gain.
    void Process(float* samples, int frames);
    void Reset() { m_gain = 1.0; }

  private:
    // Double, so the recovery creeps all the way back to 1: in float the step near 1
    // rounds to nothing and the gain would stall a little below it.
    double m_release;
    double m_gain = 1.0;
};

} // namespace Engine

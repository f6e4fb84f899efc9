#pragma once
#include <algorithm>

namespace Engine {

// Calm motion, for players whom shakes, punches and bursts of particles trouble or tire: a
// process-wide switch that the engine's punches and particle effects read as they play, so a
// change takes effect at once, even for a tween built earlier and replayed. Main thread.
class Motion {
  public:
    // Punches swing this share of their strength, and effects emit this share of their
    // particles (at least one of any they would emit, so a burst still says where it was).
    static constexpr float CALM_PUNCH = 0.2f;
    static constexpr float CALM_PARTICLES = 0.25f;

    static void SetCalm(bool calm) { s_calm = calm; }
    static bool IsCalm() { return s_calm; }
    static float PunchFactor() { return s_calm ? CALM_PUNCH : 1.0f; }
    static int Particles(int count) {
        if (!s_calm || count <= 0)
            return count;
        return std::max(1, static_cast<int>(static_cast<float>(count) * CALM_PARTICLES));
    }
    static float ParticleRate(float rate) { return s_calm ? rate * CALM_PARTICLES : rate; }

  private:
    static inline bool s_calm = false;
};

} // namespace Engine

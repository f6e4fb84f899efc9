/*
 * Scales both sides of each stereo frame by one gain, which creeps toward 1 and drops at once when
 * the louder side would pass the ceiling.
 */
#include "engine/audio/Limiter.h"

#include <cmath>

namespace Engine {

Limiter::Limiter(int sampleRate) : m_release(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * sampleRate))) {}

void Limiter::Process(float* samples, int frames) {
    for (int n = 0; n < frames; ++n) {
        float& left = samples[n * 2];
        float& right = samples[n * 2 + 1];
        if (!std::isfinite(left) || !std::isfinite(right))
            left = right = 0.0f;
        const double peak = std::fmax(std::fabs(left), std::fabs(right));
        m_gain += (1.0 - m_gain) * m_release;
        // A peak of 1.96 at gain 1 sets the gain to 0.5, leaving that side at 0.98.
        if (peak * m_gain > CEILING)
            m_gain = CEILING / peak;
        left = static_cast<float>(left * m_gain);
        right = static_cast<float>(right * m_gain);
    }
}

} // namespace Engine

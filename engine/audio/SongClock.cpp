#include "engine/audio/SongClock.h"

#include <algorithm>
#include <cmath>

namespace Engine {

double SongClock::Update(double now, const HeardReading& reading) {
    if (!m_started || reading.Segment != m_segment || !std::isfinite(m_ms)) {
        m_started = true;
        m_segment = reading.Segment;
        m_ms = reading.Ms;
        m_now = now;
        m_readingMs = reading.Ms;
        m_readingRate = reading.MsPerSecond;
        return m_ms;
    }
    const double elapsed = std::max(0.0, now - m_now);
    m_now = std::max(m_now, now);
    double ran = elapsed * std::max(0.0, reading.MsPerSecond);
    // The rate changed somewhere in the interval, and where is not known: the song ran as far
    // as the readings moved.
    if (std::abs(reading.MsPerSecond - m_readingRate) > 1e-6 * std::max(reading.MsPerSecond, m_readingRate))
        ran = std::max(0.0, reading.Ms - m_readingMs);
    m_readingMs = reading.Ms;
    m_readingRate = reading.MsPerSecond;
    const double predicted = m_ms + ran;
    const double error = reading.Ms - predicted;
    if (std::abs(error) > SNAP_MS) {
        m_ms = reading.Ms;
        return m_ms;
    }
    double next = predicted + std::clamp(error, -MAX_SLEW * ran, MAX_SLEW * ran);
    // A song that holds still (paused, not yet heard) may still be caught up with: the
    // reading is then exact, and waiting behind it would only add lag at the resume.
    if (ran == 0)
        next = std::max(m_ms, reading.Ms);
    m_ms = std::max(m_ms, next);
    return m_ms;
}

} // namespace Engine

#pragma once
#include <cstdint>

namespace Engine {

// One reading of where a song is heard, in milliseconds of song time.
struct HeardReading {
    std::uint32_t Segment = 0;
    double Ms = 0;
    // Song milliseconds per second of clock time; 0 while the heard song holds still.
    double MsPerSecond = 0;
};

// The song clock the game reads: the device's heard position made smooth. Within one play
// segment (from one seek to the next) it never goes back. Each update it runs on at the
// heard rate and is slewed toward the reading by at most MAX_SLEW of the time it ran, so
// the jitter of callback times never shows; only an error past SNAP_MS (a device that was
// gone, a clock that jumped) is taken at once. A new segment starts at its reading.
class SongClock {
  public:
    static constexpr double MAX_SLEW = 0.1;
    static constexpr double SNAP_MS = 50.0;

    // The clock at `now` (seconds on the backend's clock) given the reading taken then.
    double Update(double now, const HeardReading& reading);
    double Ms() const { return m_ms; }
    std::uint32_t Segment() const { return m_segment; }
    void Reset() { m_started = false; }

  private:
    bool m_started = false;
    std::uint32_t m_segment = 0;
    double m_ms = 0;
    double m_now = 0;
    // The last reading: when the heard rate changed since (a pause, a resume, a rate change,
    // a device back from a stall) the song ran only as far as the readings moved.
    double m_readingMs = 0;
    double m_readingRate = 0;
};

} // namespace Engine

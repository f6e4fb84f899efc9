#pragma once
#include <cstddef>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace Engine {

// Slows a stereo stream down with its pitch kept (overlap-add with a short search window),
// for practising a song at part speed. Main thread: it runs where the song is decoded.
//
// A note comes out of the stretcher a little earlier than its nominal place (input position
// / tempo): the first copy of the sequence holding its onset starts before that place.
// LeadFrames says by how much, so the song clock can map what the device plays back to the
// song.
class TimeStretch {
  public:
    static constexpr float MIN_TEMPO = 0.5f;
    static constexpr float MAX_TEMPO = 1.0f;
    // Short sequences keep a note's onset close to its place; the search window keeps
    // the seams smooth.
    static constexpr int SEQUENCE_MS = 12;
    static constexpr int SEEK_WINDOW_MS = 6;
    static constexpr int OVERLAP_MS = 4;
    // The early arrival in output milliseconds: LEAD_MS + LEAD_MS_PER_STRETCH × (1 / tempo
    // − 1). Measured on the shipped songs' note onsets (and on isolated plucked notes, which
    // it matches within 2 ms) at tempos 0.5 to 0.9.
    static constexpr double LEAD_MS = 2.0;
    static constexpr double LEAD_MS_PER_STRETCH = 9.3;

    TimeStretch();
    ~TimeStretch();
    TimeStretch(const TimeStretch&) = delete;
    TimeStretch& operator=(const TimeStretch&) = delete;

    // Clamped to MIN_TEMPO..MAX_TEMPO; forgets what it holds.
    void Configure(int sampleRate, float tempo);
    float Tempo() const { return m_tempo; }
    // Drops what it holds, as at a seek.
    void Clear();
    void Put(const float* stereo, std::size_t frames);
    // Frames ready to take.
    std::size_t Ready() const;
    std::size_t Take(float* stereo, std::size_t maxFrames);
    // How many output frames early a sound comes out, at `sampleRate`.
    double LeadFrames() const;

  private:
    std::unique_ptr<soundtouch::SoundTouch> m_touch;
    int m_sampleRate = 44100;
    float m_tempo = 1.0f;
};

} // namespace Engine

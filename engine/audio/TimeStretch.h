#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace Engine {

// Slows a stereo stream down with its pitch kept (overlap-add with a short search window),
// for practising a song at part speed. Main thread: it runs where the song is decoded.
//
// Overlap-add plays the song in short copies, each found near where it should start, so a
// note comes out of it a little early, by an amount that depends on where the note falls
// among the copies: no one figure says where a note is in the output. So the song's own frame
// numbers go through the stretch with the sound, as a slow phase on two extra channels (a sine
// and a cosine, too small and slow to sway where the copies are placed), and come out beside
// each output frame: Take says, frame by frame, which song frame is playing.
class TimeStretch {
  public:
    static constexpr float MIN_TEMPO = 0.5f;
    static constexpr float MAX_TEMPO = 1.0f;
    // Short sequences keep a note's onset close to its place; the search window keeps
    // the seams smooth.
    static constexpr int SEQUENCE_MS = 12;
    static constexpr int SEEK_WINDOW_MS = 6;
    static constexpr int OVERLAP_MS = 4;
    // The song-frame phase's period and its channels' amplitude.
    static constexpr double PHASE_PERIOD_FRAMES = 65536.0;
    static constexpr float PHASE_AMPLITUDE = 0.05f;
    // The most one Put takes.
    static constexpr std::size_t MAX_PUT_FRAMES = 1 << 13;

    TimeStretch();
    ~TimeStretch();
    TimeStretch(const TimeStretch&) = delete;
    TimeStretch& operator=(const TimeStretch&) = delete;

    // Clamped to MIN_TEMPO..MAX_TEMPO; forgets what it holds.
    void Configure(int sampleRate, float tempo);
    float Tempo() const { return m_tempo; }
    // Drops what it holds, as at a seek; what is put next starts at song frame `songFrame`.
    void Clear(double songFrame = 0);
    // Up to MAX_PUT_FRAMES frames, the song frames after those put before.
    void Put(const float* stereo, std::size_t frames);
    // Frames ready to take.
    std::size_t Ready() const;
    // Stereo frames out, and for each the song frame it plays (counted on from the Clear's).
    std::size_t Take(float* stereo, double* songFrames, std::size_t maxFrames);

  private:
    std::unique_ptr<soundtouch::SoundTouch> m_touch;
    int m_sampleRate = 44100;
    float m_tempo = 1.0f;
    // Four channels a frame: left, right, and the song frame's phase as a sine and a cosine.
    std::vector<float> m_in;
    std::vector<float> m_out;
    double m_nextIn = 0;
    // The song frame last taken, which the phase is unwrapped against.
    double m_lastOut = 0;
};

} // namespace Engine

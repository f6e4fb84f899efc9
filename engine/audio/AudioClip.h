#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A short sound decoded once, whole: interleaved stereo floats at the file's own sample
// rate (the mixer resamples as it plays). Immutable once made, so the mixer can read it
// from its own thread while the main thread holds it.
class AudioClip {
  public:
    // Longer files are refused: clips are decoded up front and kept in memory.
    static constexpr double MAX_SECONDS = 30.0;

    // Ogg Vorbis or WAV, told apart by their content rather than their names. Null, with
    // the reason, for anything else, for a broken or empty file, or one that is too long.
    static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);

    AudioClip(std::vector<float> samples, int sampleRate);

    const float* Samples() const { return m_samples.data(); }
    std::size_t FrameCount() const { return m_samples.size() / 2; }
    int SampleRate() const { return m_sampleRate; }

  private:
    std::vector<float> m_samples;
    int m_sampleRate;
};

} // namespace Engine

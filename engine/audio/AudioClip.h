#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A short sound decoded once, whole, kept compact: 16-bit samples, one channel when the file
// has one and two (interleaved) otherwise, at the file's own sample rate (the mixer widens,
// spreads and resamples as it plays). Immutable once made, so the mixer can read it from its
// own thread while the main thread holds it.
class AudioClip {
  public:
    // Longer files are refused: clips are decoded up front and kept in memory.
    static constexpr double MAX_SECONDS = 30.0;

    // Ogg Vorbis or WAV, told apart by their content rather than their names. Null, with
    // the reason, for anything else, for a broken or empty file, or one that is too long.
    static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);

    // Full scale of a sample: a sample s sounds as s / FULL_SCALE.
    static constexpr float FULL_SCALE = 32768.0f;

    // `channels` is 1 or 2; the samples are interleaved frames of that many.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    const std::int16_t* Samples() const { return m_samples.data(); }
    int Channels() const { return m_channels; }
    std::size_t FrameCount() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    int SampleRate() const { return m_sampleRate; }

  private:
    std::vector<std::int16_t> m_samples;
    int m_channels;
    int m_sampleRate;
};

} // namespace Engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// Decodes Ogg Vorbis, held in memory or read from a file as it goes, into interleaved
// stereo floats: a mono stream is sent to both sides, a stream with more channels gives its
// first two. Main thread only.
class OggDecoder {
  public:
    // Streams outside these rates are refused: the mixer resamples within them.
    static constexpr int MIN_SAMPLE_RATE = 8000;
    static constexpr int MAX_SAMPLE_RATE = 192000;

    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // The bytes must outlive the decoder. False, with the reason, when they are not a
    // playable Ogg Vorbis stream (empty, cut short in the headers, another format, no audio).
    bool Open(std::span<const std::uint8_t> bytes, std::string& error);
    // The same, reading the file as the stream is decoded: only the decoder's own buffers
    // are held, never the whole file. The file stays open until the decoder goes.
    bool OpenFile(const std::filesystem::path& path, std::string& error);

    int SampleRate() const { return m_sampleRate; }
    // The stream's own channels (Read gives stereo whatever they are).
    int Channels() const { return m_channels; }
    std::uint64_t LengthFrames() const { return m_lengthFrames; }

    // Decodes up to `frames` frames into `out`. Returns how many it wrote: fewer at the end
    // of the stream, and 0 once the stream has ended or cannot be decoded any further.
    std::size_t Read(float* out, std::size_t frames);
    // Sample-exact; false when the stream cannot seek there.
    bool Seek(std::uint64_t frame);

  private:
    struct State;
    bool Start(std::unique_ptr<State> state, std::string& error);
    std::unique_ptr<State> m_state;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::uint64_t m_lengthFrames = 0;
};

} // namespace Engine

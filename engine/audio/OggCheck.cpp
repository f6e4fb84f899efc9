#include "engine/audio/OggCheck.h"

#include <vector>

#include "engine/audio/OggDecoder.h"

namespace Engine {
namespace {

constexpr std::size_t BLOCK_FRAMES = 4096;
// Decoding may end a block short of the stream's announced end (the last, partial block of
// an encoder's output); a stream that ends sooner than this is cut short.
constexpr std::uint64_t SLACK_FRAMES = BLOCK_FRAMES;

} // namespace

OggCheck::Result OggCheck::Decode(std::span<const std::uint8_t> bytes) {
    Result result;
    OggDecoder decoder;
    if (!decoder.Open(bytes, result.Error))
        return result;
    std::vector<float> block(BLOCK_FRAMES * 2);
    std::uint64_t decoded = 0;
    while (const std::size_t frames = decoder.Read(block.data(), BLOCK_FRAMES))
        decoded += frames;
    const double rate = decoder.SampleRate();
    result.Seconds = static_cast<double>(decoded) / rate;
    if (decoded + SLACK_FRAMES < decoder.LengthFrames()) {
        result.Error = "it decodes to " + std::to_string(result.Seconds) + " s of the " +
                       std::to_string(static_cast<double>(decoder.LengthFrames()) / rate) + " s it announces";
        return result;
    }
    result.Playable = true;
    return result;
}

} // namespace Engine

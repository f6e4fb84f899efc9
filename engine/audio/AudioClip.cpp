/*
 * Turns an encoded sound into a clip of 16-bit samples. Decode picks a decoder by the leading
 * tags. Both decoders check the length before they convert samples, reduce the sound to one or two
 * channels and send floats through ToSample. A failure returns null with a reason in the error
 * string, and a clip is built only when at least one sample came out.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/audio/OggDecoder.h"

namespace Engine {
namespace {

// The size test comes first, so a short file is never read past its end: "WAVE" at offset 8 needs
// 12 bytes.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t offset, const char* tag) {
    const std::size_t length = std::strlen(tag);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

// The limit scales with the rate: at 44100 Hz, 1,323,000 frames still pass and one more is
// refused.
bool TooLong(std::uint64_t frames, int sampleRate, std::string& error) {
    if (static_cast<double>(frames) <= AudioClip::MAX_SECONDS * sampleRate)
        return false;
    error = "longer than " + std::to_string(static_cast<int>(AudioClip::MAX_SECONDS)) + " s";
    return true;
}

// Frames decoded at a time, through a small float buffer, into the compact clip.
constexpr std::size_t DECODE_CHUNK_FRAMES = 4096;

// Positive full scale has no 16-bit value, so 1.0 becomes 32767 while -1.0 becomes -32768. Without
// the clamp, louder input would not fit the cast.
std::int16_t ToSample(float value) {
    return static_cast<std::int16_t>(std::lround(
        std::clamp(value * AudioClip::FULL_SCALE, -AudioClip::FULL_SCALE, AudioClip::FULL_SCALE - 1)));
}

std::shared_ptr<const AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
    OggDecoder decoder;
    if (!decoder.Open(bytes, error) || TooLong(decoder.LengthFrames(), decoder.SampleRate(), error))
        return nullptr;
    const int channels = decoder.Channels() == 1 ? 1 : 2;
    std::vector<std::int16_t> samples;
    // The length comes from the stream, but TooLong has already bounded it, which bounds this
    // allocation too.
    samples.reserve(static_cast<std::size_t>(decoder.LengthFrames()) * static_cast<std::size_t>(channels));
    std::vector<float> chunk(DECODE_CHUNK_FRAMES * 2);
    // A stream cut short decodes fewer frames than its header promised; keep what is there.
    while (std::size_t frames = decoder.Read(chunk.data(), DECODE_CHUNK_FRAMES))
        for (std::size_t i = 0; i < frames; ++i) {
            // The chunk has two floats per frame even for a mono clip, which keeps just the first
            // of each pair.
            samples.push_back(ToSample(chunk[i * 2]));
            if (channels == 2)
                samples.push_back(ToSample(chunk[i * 2 + 1]));
        }
    if (samples.empty()) {
        error = "no audio";
        return nullptr;
    }
    // Gives back the room reserved for frames that a shortened stream never delivered.
    samples.shrink_to_fit();
    return std::make_shared<const AudioClip>(std::move(samples), channels, decoder.SampleRate());
}

// SDL reads every WAV encoding it knows (PCM of any width, float, ADPCM) and converts the
// result to floats, mono or stereo, at the file's own rate; they are kept as 16-bit samples
// rounded the same way as an Ogg file's.
std::shared_ptr<const AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
    // SDL takes the size as an int, so a larger one must be refused before the cast below.
    if (bytes.size() > INT_MAX) {
        error = "file too large";
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the source itself, on failure as well.
    if (!SDL_LoadWAV_RW(source, 1, &wav, &buffer, &length)) {
        error = std::string("broken WAV file: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buffer, SDL_FreeWAV);
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes. The division below drops a trailing partial
    // frame, and a frame size of zero counts as no audio.
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    const std::size_t frames = frameBytes ? length / frameBytes : 0;
    if (frames == 0) {
        error = "no audio";
        return nullptr;
    }
    if (wav.freq < OggDecoder::MIN_SAMPLE_RATE || wav.freq > OggDecoder::MAX_SAMPLE_RATE) {
        error = "unsupported sample rate " + std::to_string(wav.freq);
        return nullptr;
    }
    if (TooLong(frames, wav.freq, error))
        return nullptr;

    const int channels = wav.channels == 1 ? 1 : 2;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wav.freq) < 0) {
        error = std::string("unsupported WAV format: ") + SDL_GetError();
        return nullptr;
    }
    const std::size_t inputBytes = frames * frameBytes;
    // SDL converts in place, so the buffer must hold the data at its largest: 4000 bytes of 16-bit
    // samples become 8000 as floats.
    std::vector<Uint8> work(inputBytes * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(work.data(), buffer, inputBytes);
    convert.buf = work.data();
    convert.len = static_cast<int>(inputBytes);
    // SDL sets len_cvt only when it converts; data already in the wanted format keeps its input
    // length.
    convert.len_cvt = convert.len;
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        error = std::string("cannot convert WAV data: ") + SDL_GetError();
        return nullptr;
    }
    // Rounded down to whole frames, so that 1001 stereo floats give 1000 samples.
    const std::size_t count = static_cast<std::size_t>(convert.len_cvt) / sizeof(float) /
                              static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    if (count == 0) {
        error = "no audio";
        return nullptr;
    }
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        float value;
        // Copied out because the buffer is made of bytes, not float objects.
        std::memcpy(&value, work.data() + i * sizeof(float), sizeof value);
        samples[i] = ToSample(value);
    }
    return std::make_shared<const AudioClip>(std::move(samples), channels, wav.freq);
}

} // namespace

// Any count but 1 is stored as 2, so FrameCount never divides by zero.
AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : m_samples(std::move(samples)), m_channels(channels == 1 ? 1 : 2), m_sampleRate(sampleRate) {}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (StartsWith(bytes, 0, "OggS"))
        return DecodeOgg(bytes, error);
    // A RIFF header has a four-byte size between its two tags, hence the offset of 8.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        return DecodeWav(bytes, error);
    error = bytes.empty() ? "empty file" : "neither Ogg Vorbis nor WAV";
    return nullptr;
}

} // namespace Engine

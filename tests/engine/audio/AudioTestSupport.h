#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFormat.h"

namespace AudioTest {

inline const std::filesystem::path FIXTURES = PURRVALE_AUDIO_FIXTURE_DIR;
inline const std::filesystem::path SWEEP = FIXTURES / "sweep48k.ogg"; // 2 s, stereo, 48 kHz
inline const std::filesystem::path TONE = FIXTURES / "tone44k.ogg";   // 1 s, mono, 44.1 kHz
// 6 s, stereo, 44.1 kHz: a plucked note every 500 ms from 0.
inline const std::filesystem::path PLUCKS = FIXTURES / "plucks44k.ogg";

inline std::size_t Frames(double seconds) {
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a frame: Frames(0.1) is 4800.
    return static_cast<std::size_t>(std::llround(seconds * Engine::AudioFormat::SAMPLE_RATE));
}

// The file as libvorbisfile decodes it by itself, interleaved stereo (mono on both sides):
// what the engine's own decoding and mixing must reproduce.
inline std::vector<float> DecodeReference(const std::filesystem::path& path) {
    OggVorbis_File file;
    std::vector<float> samples;
    // ADD_FAILURE is used because ASSERT macros cannot return from a function with a result. The
    // caller gets an empty vector, which SamplesMatch then rejects as too short.
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot open " << path;
        return samples;
    }
    const int channels = ov_info(&file, -1)->channels;
    float** pcm = nullptr;
    int link = 0;
    // The call returns frames per channel, 0 at the end and a negative number on an error, and
    // either of the last two ends the loop. The samples live in the decoder's own buffer until the
    // next read, so they are copied out here.
    for (long got; (got = ov_read_float(&file, &pcm, 4096, &link)) > 0;) {
        for (long i = 0; i < got; ++i) {
            samples.push_back(pcm[0][i]);
            samples.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&file);
    return samples;
}

// `mixed` (interleaved stereo) against `expected` frames from `from` on, each scaled by `gain`.
inline ::testing::AssertionResult SamplesMatch(const std::vector<float>& mixed, std::size_t mixedFrom,
                                               const std::vector<float>& expected, std::size_t expectedFrom,
                                               std::size_t frames, float gain = 1.0f,
                                               float tolerance = 1e-6f) {
    if ((mixedFrom + frames) * 2 > mixed.size())
        return ::testing::AssertionFailure() << "too few mixed frames";
    if ((expectedFrom + frames) * 2 > expected.size())
        return ::testing::AssertionFailure() << "too few expected frames";
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const float got = mixed[mixedFrom * 2 + i];
        const float want = expected[expectedFrom * 2 + i] * gain;
        if (std::fabs(got - want) > tolerance)
            return ::testing::AssertionFailure()
                   << "mixed frame " << mixedFrom + i / 2 << " channel " << i % 2 << " is " << got
                   << ", expected " << want << " (source frame " << expectedFrom + i / 2 << ")";
    }
    return ::testing::AssertionSuccess();
}

inline bool AllSilent(const std::vector<float>& samples) {
    for (float s : samples)
        if (s != 0.0f)
            return false;
    return true;
}

// Writes a WAV file: 32-bit float, or 16-bit PCM when pcm16.
inline void WriteWav(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels,
                     int sampleRate, bool pcm16 = false) {
    const std::uint16_t bits = pcm16 ? 16 : 32;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * bits / 8);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format tag 1 is integer PCM and 3 is IEEE float.
    u16(pcm16 ? 1 : 3);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : interleaved) {
        // 0.5 becomes 16384, which divides back to exactly 0.5. Samples for 16-bit output must
        // stay below 1.0, because 32768 does not fit.
        if (pcm16)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32768.0f))));
        else
            out.write(reinterpret_cast<const char*>(&s), 4);
    }
}

// Audio on the headless backend, with everything it mixes kept for the test to read.
class HeadlessAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Engine::AudioEngine::Init(Engine::AudioMode::Headless), Engine::AudioBackend::Headless);
        Engine::AudioEngine::SetSink([this](const float* samples, std::size_t frames) {
            m_mixed.insert(m_mixed.end(), samples, samples + frames * 2);
        });
    }
    void TearDown() override { Engine::AudioEngine::Shutdown(); }

    // Mixes `seconds` more and returns just that, interleaved stereo.
    std::vector<float> Mix(double seconds) {
        // Emptied first so that the result holds this call's frames alone and index 0 is the first
        // new one.
        m_mixed.clear();
        Engine::AudioEngine::Pump(seconds);
        return m_mixed;
    }

  private:
    std::vector<float> m_mixed;
};

} // namespace AudioTest

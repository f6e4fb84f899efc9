/*
 * Slows interleaved stereo through SoundTouch while carrying each frame's song position along as a
 * sine and cosine pair on two extra channels. Put builds the four-channel input, and Take splits
 * the output and turns the pair back into a song frame. Configure empties the stretcher but leaves
 * the frame counters alone, so Clear has to set the starting song frame afterwards.
 */
#include "engine/audio/TimeStretch.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int CHANNELS = 4;
constexpr double TWO_PI = 6.283185307179586;

} // namespace

TimeStretch::TimeStretch()
    : m_touch(std::make_unique<soundtouch::SoundTouch>()), m_in(CHANNELS * MAX_PUT_FRAMES),
      m_out(CHANNELS * MAX_PUT_FRAMES) {}

TimeStretch::~TimeStretch() = default;

void TimeStretch::Configure(int sampleRate, float tempo) {
    m_sampleRate = sampleRate > 0 ? sampleRate : 44100;
    // NaN is caught first because std::clamp would pass it through.
    m_tempo = std::isnan(tempo) ? MAX_TEMPO : std::clamp(tempo, MIN_TEMPO, MAX_TEMPO);
    m_touch->clear();
    m_touch->setChannels(CHANNELS);
    m_touch->setSampleRate(static_cast<unsigned>(m_sampleRate));
    m_touch->setPitch(1.0);
    m_touch->setRate(1.0);
    m_touch->setTempo(m_tempo);
    // The full search finds the same seams on every run, so a replay hears the same song.
    m_touch->setSetting(SETTING_USE_QUICKSEEK, 0);
    m_touch->setSetting(SETTING_USE_AA_FILTER, 0);
    m_touch->setSetting(SETTING_SEQUENCE_MS, SEQUENCE_MS);
    m_touch->setSetting(SETTING_SEEKWINDOW_MS, SEEK_WINDOW_MS);
    m_touch->setSetting(SETTING_OVERLAP_MS, OVERLAP_MS);
}

// Both counters move together: the phase gives a frame only modulo 65536, so m_lastOut must start
// on the right turn.
void TimeStretch::Clear(double songFrame) {
    m_touch->clear();
    m_nextIn = songFrame;
    m_lastOut = songFrame;
}

void TimeStretch::Put(const float* stereo, std::size_t frames) {
    // Frames beyond the scratch buffer's size are dropped, so a caller with more must split its
    // input.
    frames = std::min(frames, MAX_PUT_FRAMES);
    if (frames == 0)
        return;
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = std::fmod(m_nextIn + static_cast<double>(i), PHASE_PERIOD_FRAMES) *
                             (TWO_PI / PHASE_PERIOD_FRAMES);
        m_in[CHANNELS * i] = stereo[2 * i];
        m_in[CHANNELS * i + 1] = stereo[2 * i + 1];
        m_in[CHANNELS * i + 2] = PHASE_AMPLITUDE * static_cast<float>(std::sin(phase));
        m_in[CHANNELS * i + 3] = PHASE_AMPLITUDE * static_cast<float>(std::cos(phase));
    }
    m_touch->putSamples(m_in.data(), static_cast<unsigned>(frames));
    m_nextIn += static_cast<double>(frames);
}

std::size_t TimeStretch::Ready() const {
    return m_touch->numSamples();
}

std::size_t TimeStretch::Take(float* stereo, double* songFrames, std::size_t maxFrames) {
    const auto taken = static_cast<std::size_t>(
        m_touch->receiveSamples(m_out.data(), static_cast<unsigned>(std::min(maxFrames, MAX_PUT_FRAMES))));
    for (std::size_t i = 0; i < taken; ++i) {
        stereo[2 * i] = m_out[CHANNELS * i];
        stereo[2 * i + 1] = m_out[CHANNELS * i + 1];
        // The phase of the copies mixed here, unwrapped to the turn nearest the last frame's.
        const double phase = std::atan2(m_out[CHANNELS * i + 2], m_out[CHANNELS * i + 3]);
        // The amplitude cancels in atan2, and negative angles map to the upper half: -pi/2 becomes
        // 49152.
        double frame = (phase < 0 ? phase + TWO_PI : phase) * (PHASE_PERIOD_FRAMES / TWO_PI);
        // With m_lastOut at 65530 and a decoded 4, the rounded quotient is 1, giving 65540 instead
        // of a jump back.
        frame += std::round((m_lastOut - frame) / PHASE_PERIOD_FRAMES) * PHASE_PERIOD_FRAMES;
        m_lastOut = frame;
        songFrames[i] = frame;
    }
    return taken;
}

} // namespace Engine

#include "engine/audio/TimeStretch.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>

namespace Engine {

TimeStretch::TimeStretch() : m_touch(std::make_unique<soundtouch::SoundTouch>()) {}

TimeStretch::~TimeStretch() = default;

void TimeStretch::Configure(int sampleRate, float tempo) {
    m_sampleRate = sampleRate > 0 ? sampleRate : 44100;
    m_tempo = std::isnan(tempo) ? MAX_TEMPO : std::clamp(tempo, MIN_TEMPO, MAX_TEMPO);
    m_touch->clear();
    m_touch->setChannels(2);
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

void TimeStretch::Clear() {
    m_touch->clear();
}

void TimeStretch::Put(const float* stereo, std::size_t frames) {
    if (frames > 0)
        m_touch->putSamples(stereo, static_cast<unsigned>(frames));
}

std::size_t TimeStretch::Ready() const {
    return m_touch->numSamples();
}

std::size_t TimeStretch::Take(float* stereo, std::size_t maxFrames) {
    return m_touch->receiveSamples(stereo, static_cast<unsigned>(maxFrames));
}

double TimeStretch::LeadFrames() const {
    return (LEAD_MS + LEAD_MS_PER_STRETCH * (1.0 / m_tempo - 1.0)) * m_sampleRate / 1000.0;
}

} // namespace Engine

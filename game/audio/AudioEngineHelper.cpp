/*
 * Drives one song sound at a time, created in the channel group that Initialize fetches, so
 * Initialize belongs before the first load. Both LoadSound overloads drop the current sound and
 * pass the creation result to TakeSound, which sets IsPlaying and SoundLength afresh. Without a
 * sound, the position queries return zero or false.
 */
#include "game/audio/AudioEngineHelper.h"

#include "engine/audio/AudioEngine.h"

namespace Quillfen::Purrvale {

void AudioEngineHelper::Initialize() {
    m_channelGroup = Engine::AudioEngine::GetChannelGroup(CHANNEL_GROUP_NAME);
}

bool AudioEngineHelper::LoadSound(const std::filesystem::path& clipPath, bool paused, std::string& error) {
    // Dropped first, so a failed load leaves no sound rather than the previous one.
    m_sound.reset();
    return TakeSound(Engine::SongSound::CreateFromFile(clipPath, m_channelGroup), paused, error);
}

bool AudioEngineHelper::LoadSound(Engine::AudioBytes bytes, bool paused, std::string& error) {
    m_sound.reset();
    return TakeSound(Engine::SongSound::CreateFromBytes(std::move(bytes), m_channelGroup), paused, error);
}

bool AudioEngineHelper::TakeSound(Engine::SongSound::CreateResult created, bool paused, std::string& error) {
    m_sound = std::move(created.Sound);
    // Reset ahead of the check so that a failure reads as stopped with zero length.
    IsPlaying = false;
    SoundLength = 0;
    if (!m_sound) {
        error = std::move(created.Error);
        return false;
    }
    SoundLength = static_cast<std::uint32_t>(m_sound->LengthMs());
    IsPlaying = !paused;
    return true;
}

void AudioEngineHelper::PlaySound(std::uint32_t sample) {
    if (!m_sound)
        return;
    m_sound->Play(sample);
    IsPlaying = true;
}

void AudioEngineHelper::Resume(std::uint32_t sample) {
    // Starts again from the given sample instead of lifting a pause, so the caller supplies the
    // position.
    PlaySound(sample);
}

void AudioEngineHelper::SetPaused(bool paused) {
    if (!m_sound)
        return;
    m_sound->SetPaused(paused);
    IsPlaying = !paused;
}

void AudioEngineHelper::Stop() {
    if (m_sound)
        m_sound->Stop();
    IsPlaying = false;
}

bool AudioEngineHelper::IsEndSong() {
    if (!m_sound)
        return false;
    // Whole milliseconds, signed: a position reported past the truncated length must not
    // wrap around into "far from the end".
    const auto position = static_cast<std::int64_t>(m_sound->PositionMs());
    // With a length of 1000 and a position of 1003 the difference is -3, where unsigned 32-bit
    // arithmetic would give 4294967293.
    if (static_cast<std::int64_t>(SoundLength) - position >= END_MARGIN_MS)
        return false;
    // Reaching the end margin pauses the sound as a side effect of the query; IsPlaying keeps its
    // value.
    m_sound->SetPaused(true);
    return true;
}

float AudioEngineHelper::CurrentSongPosition() const {
    return m_sound ? static_cast<float>(m_sound->PositionMs()) : 0.0f;
}

double AudioEngineHelper::HeardSongPosition() const {
    return m_sound ? m_sound->HeardMs() : 0.0;
}

Engine::VoiceCue AudioEngineHelper::CueAt(double heardMs) const {
    return m_sound ? m_sound->CueAt(heardMs) : Engine::VoiceCue{};
}

bool AudioEngineHelper::DeviceHeardSongPosition(double& ms) const {
    return m_sound && m_sound->DeviceHeardMs(ms);
}

void AudioEngineHelper::ChangeSpeed(float factor) {
    if (m_sound)
        m_sound->SetRate(factor);
}

void AudioEngineHelper::ChangeTempo(float tempo) {
    if (m_sound)
        m_sound->SetTempo(tempo);
}

void AudioEngineHelper::Release() {
    m_sound.reset();
    // The group goes too, so Initialize has to fetch it again before the next load.
    m_channelGroup = {};
    IsPlaying = false;
    SoundLength = 0;
}

} // namespace Quillfen::Purrvale

/*
 * Stores a group's volume, pause and mute in state that copies of the handle share. The atomics
 * are relaxed, so another thread may see two settings change in either order.
 */
#include "engine/audio/ChannelGroup.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

namespace Engine {

void ChannelGroup::SetVolume(float volume) {
    if (m_state)
        m_state->Volume.store(AudioFormat::ClampVolume(volume), std::memory_order_relaxed);
}

float ChannelGroup::Volume() const {
    // Without a group the gain reads as 1, which leaves a sound unchanged.
    return m_state ? m_state->Volume.load(std::memory_order_relaxed) : 1.0f;
}

void ChannelGroup::SetPaused(bool paused) {
    if (m_state)
        m_state->Paused.store(paused, std::memory_order_relaxed);
}

bool ChannelGroup::IsPaused() const {
    return m_state && m_state->Paused.load(std::memory_order_relaxed);
}

void ChannelGroup::SetMuted(bool muted) {
    if (m_state)
        m_state->Muted.store(muted, std::memory_order_relaxed);
}

bool ChannelGroup::IsMuted() const {
    return m_state && m_state->Muted.load(std::memory_order_relaxed);
}

} // namespace Engine

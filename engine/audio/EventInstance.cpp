/*
 * Plays one sound event through a weak reference: each start first stops the voice it began
 * before, then locks the event and starts nothing if it is gone.
 */
#include "engine/audio/EventInstance.h"

#include "engine/audio/AudioEngine.h"

namespace Engine {

void EventInstance::Start() {
    AudioEngine::Voices().Stop(m_voice);
    m_voice = {};
    if (const auto event = m_event.lock())
        m_voice = AudioEngine::StartEvent(*event);
}

void EventInstance::Stop() {
    AudioEngine::Voices().Stop(m_voice);
}

void EventInstance::Release() {
    Stop();
    m_event.reset();
}

bool EventInstance::IsPlaying() const {
    return AudioEngine::Voices().IsLive(m_voice);
}

} // namespace Engine

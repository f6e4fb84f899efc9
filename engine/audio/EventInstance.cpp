#include "engine/audio/EventInstance.h"

#include "engine/audio/AudioEngine.h"

namespace Engine {

void EventInstance::Start() {
    if (!m_event)
        return;
    AudioEngine::Voices().Stop(m_voice);
    m_voice = AudioEngine::StartEvent(*m_event);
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

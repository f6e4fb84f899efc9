/*
 * Makes the event instance that the emitter's Play, Stop and IsPlaying use.
 */
#include "game/audio/SoundEmitter.h"

#include "engine/audio/AudioEngine.h"

namespace Quillfen::Purrvale {

void SoundEmitter::SetEvent(std::string_view eventPath) {
    m_instance = Engine::AudioEngine::CreateInstance(eventPath);
}

} // namespace Quillfen::Purrvale

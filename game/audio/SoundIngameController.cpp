/*
 * Fills the emitter pools on Awake, then serves play and stop requests by event path. Pools only
 * grow, so an index returned by PlaySound keeps naming the same emitter, though a later call may
 * reuse that emitter once it falls idle.
 */
#include "game/audio/SoundIngameController.h"

#include "engine/core/Node.h"
#include "game/audio/SoundEmitter.h"

namespace Quillfen::Purrvale {

void SoundIngameController::PreloadSoundInstance() {
    for (const SoundIngameData& data : m_listSound) {
        if (data.Event.empty())
            continue;
        // Entries with the same event share one pool: preloads of 2 and 3 make 5 emitters, and the
        // later entry's AllowInstantiateMore wins.
        std::vector<SoundEmitter*>& pool = m_dictEventEmitter[data.Event];
        for (int i = 0; i < data.NumberPreload; ++i)
            pool.push_back(CreateEmitter(data.Event));
        m_dicAllowInstantiateMore[data.Event] = data.AllowInstantiateMore;
    }
}

SoundEmitter* SoundIngameController::CreateEmitter(const std::string& eventPath) {
    auto* emitter = Engine::Node::Create(SFX_NAME, GetNode())->AddComponent<SoundEmitter>();
    emitter->SetEvent(eventPath);
    return emitter;
}

int SoundIngameController::PlaySound(std::string_view eventPath) {
    const auto found = m_dictEventEmitter.find(eventPath);
    if (found == m_dictEventEmitter.end())
        return -1;
    std::vector<SoundEmitter*>& pool = found->second;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i]->IsPlaying())
            continue;
        pool[i]->Play();
        return static_cast<int>(i);
    }
    // The result of find needs no end check: preloading sets this flag for every event that gets a
    // pool.
    if (!m_dicAllowInstantiateMore.find(eventPath)->second)
        return -1;
    SoundEmitter* emitter = CreateEmitter(found->first);
    emitter->Play();
    pool.push_back(emitter);
    return static_cast<int>(pool.size()) - 1;
}

bool SoundIngameController::StopSound(std::string_view eventPath, int id, bool stopAll) {
    const auto found = m_dictEventEmitter.find(eventPath);
    if (found == m_dictEventEmitter.end())
        return false;
    std::vector<SoundEmitter*>& pool = found->second;
    if (stopAll) {
        for (SoundEmitter* emitter : pool)
            emitter->Stop();
        return true;
    }
    // The -1 of a PlaySound that played nothing ends here, so callers may pass it on unchecked.
    if (id < 0 || static_cast<std::size_t>(id) >= pool.size())
        return false;
    pool[static_cast<std::size_t>(id)]->Stop();
    return true;
}

} // namespace Quillfen::Purrvale

#pragma once
#include <memory>
#include <utility>

#include "engine/audio/VoicePool.h"

namespace Engine {

struct AudioEvent;

// A long-lived sound event, made by AudioEngine::CreateInstance: it can be started again
// and again, each time from the beginning (with a fresh pick among the event's clips),
// and stopped at once. Letting the instance go lets a sound that is playing finish. An
// invalid instance (no such event, or one the bank has let go since, with its scene)
// does nothing and holds none of the event's sound. Main thread.
class EventInstance {
  public:
    EventInstance() = default;
    EventInstance(EventInstance&& other) noexcept
        : m_event(std::move(other.m_event)), m_voice(std::exchange(other.m_voice, {})) {}
    EventInstance& operator=(EventInstance&& other) noexcept {
        m_event = std::move(other.m_event);
        m_voice = std::exchange(other.m_voice, {});
        return *this;
    }
    EventInstance(const EventInstance&) = delete;
    EventInstance& operator=(const EventInstance&) = delete;

    bool IsValid() const { return !m_event.expired(); }
    // Restarts from the beginning, cutting the sound already playing.
    void Start();
    void Stop();
    // Stops and makes the instance invalid.
    void Release();
    bool IsPlaying() const;

  private:
    friend class AudioEngine;
    explicit EventInstance(const std::shared_ptr<const AudioEvent>& event) : m_event(event) {}

    std::weak_ptr<const AudioEvent> m_event;
    VoiceHandle m_voice;
};

} // namespace Engine

#pragma once
#include <string>
#include <string_view>

namespace Engine {

struct ChannelGroupState;

// A named group of voices with a volume, a pause and a mute of its own, got from
// AudioEngine::GetChannelGroup. Volume changes, muting included, ramp in over one mix
// block so they never click; pausing is immediate, so the group's positions stay exact. A paused group holds
// its voices where they are; a muted one lets them run on unheard. A default-constructed group is invalid:
// its setters do nothing, and sounds given it play in the default group. Main thread.
class ChannelGroup {
  public:
    ChannelGroup() = default;

    bool IsValid() const { return m_state != nullptr; }
    // The group's slot in the mixer; 0 (the default group) when invalid.
    int Index() const { return m_index; }
    std::string_view Name() const { return m_name ? std::string_view(*m_name) : std::string_view(); }

    // Clamped to 0..AudioFormat::MAX_VOLUME.
    void SetVolume(float volume);
    float Volume() const;
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetMuted(bool muted);
    bool IsMuted() const;

    bool operator==(const ChannelGroup& other) const { return m_state == other.m_state; }

  private:
    friend class AudioEngine;
    ChannelGroup(int index, ChannelGroupState* state, const std::string* name)
        : m_index(index), m_state(state), m_name(name) {}

    int m_index = 0;
    ChannelGroupState* m_state = nullptr;
    const std::string* m_name = nullptr;
};

} // namespace Engine

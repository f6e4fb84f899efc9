#pragma once
#include <string_view>

#include "engine/audio/EventInstance.h"
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale {

// Plays one sound event on its node, again and again, and tells whether it is still
// sounding. The in-game sound pools are made of these.
class SoundEmitter : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "SoundEmitter";

    const char* TypeName() const override { return CLASS_NAME; }

    // Made once, so playing allocates nothing. An event the bank does not have plays nothing.
    void SetEvent(std::string_view eventPath);
    // From the beginning, cutting the sound already playing.
    void Play() { m_instance.Start(); }
    void Stop() { m_instance.Stop(); }
    bool IsPlaying() const { return m_instance.IsPlaying(); }

  protected:
    void OnDestroy() override { m_instance.Release(); }

  private:
    Engine::EventInstance m_instance;
};

} // namespace Quillfen::Purrvale

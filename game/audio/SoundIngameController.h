#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/audio/SoundIngameData.h"

namespace Quillfen::Purrvale {

class SoundEmitter;

// Pools of sound emitters made with the scene, one pool per event, so that frequent
// in-game sounds play without making objects on the spot. Each emitter is a child node
// named SFX_NAME. The sound switch is the callers' business: this plays whatever it is
// asked to.
class SoundIngameController : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "SoundIngameController";
    static constexpr const char* SFX_NAME = "Sfx";

    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("listSound", m_listSound); }

    // Plays the first idle emitter of the event's pool, in the order they were made, and
    // returns its index. With every emitter busy a pool that may grow gets one more (its
    // index is the old size); otherwise, or for an event with no pool, -1.
    int PlaySound(std::string_view eventPath);
    // Stops emitter `id` of the pool, or every emitter with stopAll. False for an event with
    // no pool or an id outside it.
    bool StopSound(std::string_view eventPath, int id, bool stopAll = false);

  protected:
    void Awake() override { PreloadSoundInstance(); }
    // Makes every pool of m_listSound whose event is named.
    virtual void PreloadSoundInstance();

  private:
    SoundEmitter* CreateEmitter(const std::string& eventPath);

    std::vector<SoundIngameData> m_listSound;
    std::map<std::string, bool, std::less<>> m_dicAllowInstantiateMore;
    std::map<std::string, std::vector<SoundEmitter*>, std::less<>> m_dictEventEmitter;
};

} // namespace Quillfen::Purrvale

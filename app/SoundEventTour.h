#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Quillfen {

// Plays every event of the game's sound bank once, in the bank's order, each when the one
// before it has finished and a short gap has passed, naming each as it starts; then it
// ends the run. The sound switch does not apply: this is for ears.
class SoundEventTour : public Engine::Behaviour {
  public:
    static constexpr double GAP_SECONDS = 0.4;

    const char* TypeName() const override { return "SoundEventTour"; }

    // Starts the tour, writing to `out`. False, with the reason, when the bank cannot be
    // read or names no event.
    bool Begin(std::ostream& out, std::string& error);

  protected:
    void OnDestroy() override { m_instance.Release(); }

  private:
    Engine::Routine PlayAll();

    std::vector<std::string> m_events;
    std::ostream* m_out = nullptr;
    Engine::EventInstance m_instance;
};

} // namespace Quillfen

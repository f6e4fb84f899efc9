#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Signal.h"

namespace Quillfen {

// When a run stops by itself: once the --until scene (a build index or a scene name) has
// become active and run its first frame (so what it does on start, such as paying a run's
// coins, is in the report), or once --seconds of game clock have passed, whichever comes
// first. The
// game clock is the unscaled frame clock, so a paused game (time scale 0) still runs out.
// It listens for scene changes from construction on, so it must be made after the engine
// was last reset.
class StopCondition {
  public:
    StopCondition(std::string until, std::optional<double> seconds);
    ~StopCondition();
    StopCondition(const StopCondition&) = delete;
    StopCondition& operator=(const StopCondition&) = delete;

    bool IsSet() const { return !m_until.empty() || m_seconds.has_value(); }
    // Once the scenes are registered: false, with the reason, when --until names none of them.
    bool Validate(std::string& error) const;
    bool Reached() const;
    // Whether the active scene has been stepped at least once since it became active.
    bool ActiveSceneHasRun() const;

  private:
    bool Matches(int buildIndex, const std::string& name) const;

    std::string m_until;
    // The build index when --until was given as a number.
    std::optional<int> m_untilIndex;
    std::optional<double> m_seconds;
    bool m_untilReached = false;
    // The frame during which the active scene last changed.
    std::int64_t m_sceneChangeFrame = -1;
    Engine::Signal<>::Token m_sceneToken = 0;
};

} // namespace Quillfen

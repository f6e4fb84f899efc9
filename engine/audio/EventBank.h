#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// One sound event: the clips it picks from at random each time it plays, and its volume.
struct AudioEvent {
    std::vector<std::shared_ptr<const AudioClip>> Clips;
    float Volume = 1.0f;
};

// Sound events by path, read from a bank file: a JSON object from each event path to its
// clips (files relative to the bank's folder, Ogg Vorbis or WAV, decoded once here) and
// its volume (default 1):
//
//     { "event:/UI/click": { "Clips": ["sfx/click.wav"], "Volume": 0.8 },
//       "event:/Effects/pop": { "Clips": ["sfx/pop_a.ogg", "sfx/pop_b.ogg"] } }
//
// A clip that cannot be used (missing, broken, neither format, a name that leaves the
// bank's folder) is left out with a logged error; an event left with no clip is left out
// too, so playing it does nothing.
class EventBank {
  public:
    // Nothing, with the reason, when the file cannot be read or is not such an object.
    static std::optional<EventBank> Load(const std::filesystem::path& file, std::string& error);

    // Null when the bank has no such event; the first miss of each path is logged.
    std::shared_ptr<const AudioEvent> Find(std::string_view path);
    bool Contains(std::string_view path) const { return m_events.find(path) != m_events.end(); }
    std::size_t Size() const { return m_events.size(); }

  private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };

    std::unordered_map<std::string, std::shared_ptr<const AudioEvent>, PathHash, std::equal_to<>> m_events;
    std::unordered_set<std::string, PathHash, std::equal_to<>> m_reportedMissing;
};

} // namespace Engine

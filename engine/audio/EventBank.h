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
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// One sound event: the clips it picks from at random each time it plays, and its volume.
struct AudioEvent {
    std::vector<std::shared_ptr<const AudioClip>> Clips;
    float Volume = 1.0f;
};

// Sound events by path, read from a bank file: a JSON object from each event path to its
// clips (files relative to the bank's folder, Ogg Vorbis or WAV), its volume (default 1) and
// the scenes that play it (by name; none means every scene):
//
//     { "event:/UI/click": { "Clips": ["sfx/click.wav"], "Volume": 0.8 },
//       "event:/Effects/pop": { "Clips": ["sfx/pop_a.ogg", "sfx/pop_b.ogg"],
//                               "Scenes": ["Game", "Result"] } }
//
// Decoded sound is held only while it can be played: an event of every scene is decoded when
// the bank loads; one of named scenes only while one of them is held (HoldScenes, or its
// steps Release, Missing, Decode and Adopt, which let a worker decode), and it is let go
// when none is. An event not held plays nothing and is logged once per path.
//
// A clip that cannot be used (missing, broken, neither format, a name that leaves the
// bank's folder) is left out with a logged error; an event left with no clip is left out
// too, so playing it does nothing.
class EventBank {
  public:
    // The scene name that holds every event, for tools that play them all.
    static constexpr const char* ALL_SCENES = "*";

    // An event's record as the file gives it.
    struct Record {
        std::vector<std::string> Clips;
        float Volume = 1.0f;
        std::vector<std::string> Scenes;
    };
    using Decoded = std::vector<std::pair<std::string, std::shared_ptr<const AudioEvent>>>;
    using Pending = std::vector<std::pair<std::string, Record>>;

    // Nothing, with the reason, when the file cannot be read or is not such an object.
    static std::optional<EventBank> Load(const std::filesystem::path& file, std::string& error);

    // Held event of that path; null when there is none (the first miss of each path logged).
    std::shared_ptr<const AudioEvent> Find(std::string_view path);
    // Whether the bank names the event, held or not.
    bool Contains(std::string_view path) const { return m_records.find(path) != m_records.end(); }
    // Whether the event is decoded and can play now.
    bool IsHeld(std::string_view path) const { return m_events.find(path) != m_events.end(); }
    std::size_t Size() const { return m_records.size(); }
    // Requests for events the bank names but does not hold now (the scene's list misses
    // them); each played nothing.
    std::size_t UnheldRequests() const { return m_unheldRequests; }

    // Holds the events of every scene and of these, and nothing else, decoding here.
    void HoldScenes(const std::vector<std::string>& scenes);
    // The steps of HoldScenes: lets go of events these scenes do not play; names the events
    // they play that are not decoded yet; decodes those (on any thread); takes them in.
    void Release(const std::vector<std::string>& scenes);
    Pending Missing(const std::vector<std::string>& scenes) const;
    static Decoded Decode(const std::filesystem::path& folder, const Pending& events);
    void Adopt(Decoded events);
    const std::filesystem::path& Folder() const { return m_folder; }

    // Whether an event of these scene names is played in one of these scenes.
    static bool PlayedIn(const std::vector<std::string>& eventScenes, const std::vector<std::string>& scenes);

  private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    template <class V> using PathMap = std::unordered_map<std::string, V, PathHash, std::equal_to<>>;

    std::filesystem::path m_folder;
    PathMap<Record> m_records;
    PathMap<std::shared_ptr<const AudioEvent>> m_events;
    std::unordered_set<std::string, PathHash, std::equal_to<>> m_reportedMissing;
    std::size_t m_unheldRequests = 0;
};

} // namespace Engine

/*
 * Reads a JSON object of sound events into records, then decodes clips for the records that the
 * wanted scenes play. m_records lists what the bank names, and m_events holds the part that is
 * decoded. A change of scenes goes through Release, Missing, Decode and Adopt in that order:
 * HoldScenes runs them in one go, while AudioEngine puts Decode on a worker. Find serves from
 * m_events and does not decode.
 */
#include "engine/audio/EventBank.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/AudioBytes.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

struct AudioEventDataModel {
    std::vector<std::string> Clips;
    float Volume = 1.0f;
    // Empty means the event belongs to every scene, as PlayedIn reads it.
    std::vector<std::string> Scenes;

    template <class V> void Reflect(V& v) {
        v("Clips", Clips);
        v("Volume", Volume);
        v("Scenes", Scenes);
    }
};

// Looks at the parts of the path, not at the disk, so "a/../b.wav" is refused although it would
// end inside the folder.
bool StaysInFolder(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return false;
    for (const auto& part : relative)
        if (part == "..")
            return false;
    return true;
}

using ClipCache = std::map<std::string, std::shared_ptr<const AudioClip>>;

// Each file is decoded once however many events name it; a failure is remembered too, so
// it is reported once.
std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& folder, const std::string& name,
                                          ClipCache& cache) {
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    std::string error;
    std::shared_ptr<const AudioClip> clip;
    const std::filesystem::path relative(name);
    if (!StaysInFolder(relative)) {
        error = "the name leaves the bank's folder";
    } else if (AudioBytes bytes = ReadAudioBytes(folder / relative, error)) {
        clip = AudioClip::Decode(*bytes, error);
    }
    if (!clip)
        Log::Error("audio: clip \"" + name + "\" left out: " + error);
    cache.emplace(name, clip);
    return clip;
}

} // namespace

std::optional<EventBank> EventBank::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Json> json = ParseJson(text.str(), &error);
    if (!json)
        return std::nullopt;
    JsonReadOptions options;
    options.OnMismatch = [](std::string_view where, std::string_view expected) {
        Log::Error("audio: bank value " + std::string(where) + " left out: expected " +
                   std::string(expected));
    };
    std::map<std::string, AudioEventDataModel> records;
    if (!FromJsonValue(*json, records, options)) {
        error = "expected an object of events";
        return std::nullopt;
    }

    EventBank bank;
    bank.m_folder = file.parent_path();
    for (auto& [path, record] : records)
        bank.m_records.emplace(path, Record{std::move(record.Clips), AudioFormat::ClampVolume(record.Volume),
                                            std::move(record.Scenes)});
    // With no scene named, this decodes just the events that list no scenes.
    bank.HoldScenes({});
    return bank;
}

// An event without scenes matches even an empty request. Otherwise one shared name is enough: an
// event of Menu and Shop matches a request for Game and Shop.
bool EventBank::PlayedIn(const std::vector<std::string>& eventScenes,
                         const std::vector<std::string>& scenes) {
    if (eventScenes.empty())
        return true;
    for (const std::string& scene : scenes) {
        if (scene == ALL_SCENES)
            return true;
        for (const std::string& name : eventScenes)
            if (name == scene)
                return true;
    }
    return false;
}

// Releasing first drops the old sounds before new ones are decoded, so the bank does not hold both
// at once. Decoding runs on the calling thread.
void EventBank::HoldScenes(const std::vector<std::string>& scenes) {
    Release(scenes);
    Adopt(Decode(m_folder, Missing(scenes)));
}

void EventBank::Release(const std::vector<std::string>& scenes) {
    // Voices still playing a clip let go here keep it until they end.
    std::erase_if(m_events, [&](const auto& entry) {
        const auto record = m_records.find(entry.first);
        return record == m_records.end() || !PlayedIn(record->second.Scenes, scenes);
    });
}

// With A and B decoded and scenes that play B and C, the result is C alone, so a sound two scenes
// share is not decoded again.
EventBank::Pending EventBank::Missing(const std::vector<std::string>& scenes) const {
    Pending missing;
    for (const auto& [path, record] : m_records)
        if (PlayedIn(record.Scenes, scenes) && !m_events.contains(path))
            missing.emplace_back(path, record);
    return missing;
}

// Works from its arguments alone, so a worker can run it while the bank stays in use. A clip that
// fails is skipped: an event with one good clip of three keeps that one. With none left, a null
// entry tells Adopt about it.
EventBank::Decoded EventBank::Decode(const std::filesystem::path& folder, const Pending& events) {
    Decoded decoded;
    ClipCache cache;
    for (const auto& [path, record] : events) {
        auto event = std::make_shared<AudioEvent>();
        event->Volume = record.Volume;
        for (const std::string& name : record.Clips)
            if (auto clip = LoadClip(folder, name, cache))
                event->Clips.push_back(std::move(clip));
        if (event->Clips.empty()) {
            Log::Error("audio: event \"" + path + "\" left out: it has no playable clip");
            decoded.emplace_back(path, nullptr);
            continue;
        }
        decoded.emplace_back(path, std::move(event));
    }
    return decoded;
}

// Does not check which scenes are held, so a batch decoded for earlier scenes has to be adopted
// before Release, which then drops what is no longer wanted.
void EventBank::Adopt(Decoded events) {
    for (auto& [path, event] : events) {
        if (!event) {
            // Nothing of it can play: forgotten, so it is neither decoded again nor counted
            // as a scene's omission.
            m_records.erase(path);
            continue;
        }
        m_events.insert_or_assign(std::move(path), std::move(event));
    }
}

// The warning comes once per path but the count rises each time: three requests for an unheld
// event add 3 and log one line.
std::shared_ptr<const AudioEvent> EventBank::Find(std::string_view path) {
    if (const auto found = m_events.find(path); found != m_events.end())
        return found->second;
    const bool named = Contains(path);
    if (named)
        ++m_unheldRequests;
    if (m_reportedMissing.find(path) == m_reportedMissing.end()) {
        m_reportedMissing.emplace(path);
        Log::Warn(named ? "audio: sound event \"" + std::string(path) + "\" is not held for this scene"
                        : "audio: no sound event \"" + std::string(path) + "\"");
    }
    return nullptr;
}

} // namespace Engine

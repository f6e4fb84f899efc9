/*
 * Plays the events of the sound bank one after another, then asks the frame loop to quit. Begin
 * reads the event paths and starts PlayAll, a routine that prints a numbered line for an event,
 * plays it to its end and pauses before the next. Only the address of the output stream is kept,
 * so the stream must outlive the tour.
 */
#include "app/SoundEventTour.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/EventBank.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/io/Resources.h"
#include "game/audio/SoundManager.h"

namespace Quillfen {

bool SoundEventTour::Begin(std::ostream& out, std::string& error) {
    // The bank is an object from each event path to its clips.
    const std::filesystem::path file = Engine::Resources::Root() / Purrvale::SoundManager::SFX_BANK;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Engine::Json> events = Engine::ParseJson(text.str(), &error);
    // A file that cannot be opened leaves the text empty, which does not parse, so it fails here
    // just as bad JSON or an empty bank does.
    if (!events || !events->is_object() || events->empty()) {
        error = file.string() + " names no sound event" + (error.empty() ? "" : ": " + error);
        return false;
    }
    for (const auto& [path, event] : events->items())
        m_events.push_back(path);
    // Every event, whichever scene plays it in the game.
    Engine::AudioEngine::HoldScenes({Engine::EventBank::ALL_SCENES});
    m_out = &out;
    StartRoutine(PlayAll());
    return true;
}

Engine::Routine SoundEventTour::PlayAll() {
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        *m_out << i + 1 << "/" << m_events.size() << "  " << m_events[i] << std::endl;
        m_instance = Engine::AudioEngine::CreateInstance(m_events[i]);
        m_instance.Start();
        co_await Engine::WaitWhile([this] { return m_instance.IsPlaying(); });
        co_await Engine::WaitForSecondsRealtime(GAP_SECONDS);
    }
    Engine::FrameLoop::RequestQuit();
}

} // namespace Quillfen

/*
 * Carries out the song options on top of the game's own managers. StartSong, StartPractice and
 * Listen first get the song through CatalogueSong, which initializes the game manager and gives
 * the reason when the id is unknown. The first two then hand the song to the game manager, while
 * Listen loads it in the sound manager and plays it once an event reports success. ListSongs
 * stands apart: it sets up audio and game data itself, tries to load one song after another to
 * learn what is on the device, and tears everything down before it returns.
 */
#include "app/SongCommands.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "app/CommandLine.h"
#include "app/SoundEventTour.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/scenes/SceneID.h"

namespace Quillfen {
namespace {

using Purrvale::GameManager;
using Purrvale::MusicGameID;
using Purrvale::SongDataModel;
using Purrvale::SoundManager;

// The song of that id, from the catalogue of a started game manager.
const SongDataModel* CatalogueSong(int songID, std::string& error) {
    GameManager* game = GameManager::Instance();
    game->Initialize();
    const SongDataModel* song = game->GetSongData(songID);
    if (!song)
        error = "song " + std::to_string(songID) + " is not in the catalogue (see --list-songs)";
    return song;
}

std::string MinutesAndSeconds(float seconds) {
    // Rounded to whole seconds before the split, so 119.6 becomes 120 and prints as 2:00; rounding
    // the seconds part alone would give 1:60.
    const int whole = static_cast<int>(std::lround(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

bool SongCommands::StartSong(int songID, std::string& error) {
    const SongDataModel* song = CatalogueSong(songID, error);
    if (!song)
        return false;
    GameManager::Instance()->PlaySongWithMode(song, MusicGameID::Mewtune);
    return true;
}

bool SongCommands::StartPractice(int songID, const Purrvale::PracticeSection& section, std::string& error) {
    const SongDataModel* song = CatalogueSong(songID, error);
    if (!song)
        return false;
    GameManager::Instance()->PlayPractice(*song, section);
    return true;
}

bool SongCommands::Listen(int songID, std::string& error) {
    const SongDataModel* song = CatalogueSong(songID, error);
    if (!song)
        return false;
    // The menu is the backdrop while the song plays.
    Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome));
    EventDispatcher* events = EventDispatcher::Instance();
    // Both listeners are in place before the load starts, so a result sent from within the load
    // call is not missed.
    events->RegisterListener(QFEventID::LoadSongMP3Success,
                             [](const std::any&) { SoundManager::Instance()->PlaySongListen(); });
    // The id is captured by value because the listener is called after songID has gone out of
    // scope if the load ends later.
    events->RegisterListener(QFEventID::LoadSongFailed, [songID](const std::any&) {
        Engine::Log::Error("song " + std::to_string(songID) + " cannot be played");
        Engine::FrameLoop::RequestQuit();
    });
    std::cout << "Playing " << song->ID << " " << song->Name << " (until the window is closed)" << std::endl;
    SoundManager::Instance()->LoadSongListeningMode(MusicGameID::Mewtune, song, nullptr, false);
    return true;
}

bool SongCommands::ListenSfx(std::string& error) {
    // Begin only starts the tour; the events play from a routine over later frames, so true means
    // the bank was read, not that the sounds were heard.
    auto* tour = Engine::Node::Create("SoundEventTour")->AddComponent<SoundEventTour>();
    return tour->Begin(std::cout, error);
}

int SongCommands::ListSongs(const CommandLineOptions& options, std::ostream& out, std::ostream& err) {
    // Set before the first manager is used, so the game data below is read with the override in
    // force.
    if (options.DataDir)
        Engine::DataFolder::SetOverride(*options.DataDir);
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    Engine::AudioEngine::Init(Engine::AudioMode::Headless);

    GameManager* game = GameManager::Instance();
    game->LoadGameDataVersion();
    game->LoadListSongServers();
    SoundManager* sound = SoundManager::Instance();
    bool loaded = false;
    // The listener writes to a local variable by reference, so it must not be called once this
    // function has returned.
    EventDispatcher::Instance()->RegisterListener(QFEventID::LoadSongSuccess,
                                                  [&loaded](const std::any&) { loaded = true; });

    out << "id\tname\tauthor\tfiles\tlength\tevents\n";
    const auto songs = game->GetListSongByGame(MusicGameID::Mewtune);
    for (const SongDataModel& song : *songs) {
        // Cleared for each song, so a failed load does not show the result of the song before it.
        // The flag is read as soon as LoadSongMode returns, so only a success reported during that
        // call counts.
        loaded = false;
        sound->LoadSongMode(MusicGameID::Mewtune, &song);
        // A local song is listed as shipped even when its load failed; its length and event
        // columns then hold dashes.
        out << song.ID << '\t' << song.Name << '\t' << song.Author << '\t'
            << (song.IsLocal ? "shipped"
                : loaded     ? "downloaded"
                             : "download")
            << '\t';
        // A load that completed has read and checked the chart.
        if (loaded)
            out << MinutesAndSeconds(sound->SoundLength) << '\t' << sound->SongMusicData.eventList.size()
                << '\n';
        else
            out << "-\t-\n";
    }
    // Kept in a local, so the exit code does not need the song list after the teardown.
    const bool listed = !songs->empty();
    if (!listed)
        err << "purrvale: the catalogue has no songs\n";

    // The managers (and the catalogue with them) go here.
    Engine::FrameLoop::Reset();
    // Audio is shut down after the managers that use it, and the overrides are lifted last, so
    // they still hold during the teardown.
    Engine::AudioEngine::Shutdown();
    Engine::Reachability::ClearOverride();
    if (options.DataDir)
        Engine::DataFolder::SetOverride({});
    return listed ? ExitCode::OK : ExitCode::RUN_FAILED;
}

} // namespace Quillfen

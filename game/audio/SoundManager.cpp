#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/EventBank.h"
#include "engine/audio/OggCheck.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/BytesAsset.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFile.h"
#include "engine/io/TextAsset.h"
#include "engine/platform/DataFolder.h"
#include "game/audio/VisualOffset.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/StorageManager.h"
#include "game/records/ChartLoader.h"
#include "game/records/GameDataFilePath.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"

namespace Quillfen::Purrvale {
namespace {

void Post(QFEventID eventID) {
    EventDispatcher::Instance()->PostEvent(eventID);
}

bool SwitchStored(const char* key) {
    return Engine::PrefsStore::Instance().GetInt(key, 1) == 1;
}

void StoreSwitch(const char* key, bool on) {
    Engine::PrefsStore::Instance().SetInt(key, on ? 1 : 0);
}

std::optional<std::string> ReadPlainText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

// The seconds of audio a chart plays to: its last event's end.
double ChartEnd(const SongMusicDataModel& chart) {
    double end = 0.0;
    for (const EventNoteData& event : chart.eventList)
        end = std::max({end, static_cast<double>(event.StartTime), static_cast<double>(event.EndTime)});
    return end;
}

// A downloaded song must open and decode to its end before it is kept; whether it is long
// enough is judged against its chart once both are in.
bool AcceptSongMp3(std::string_view bytes, std::string& why) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    Engine::OggCheck::Result checked = Engine::OggCheck::Decode({data, bytes.size()});
    if (!checked.Playable)
        why = "the audio cannot be played: " + checked.Error;
    return checked.Playable;
}

void DeleteFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
        Engine::Log::Error("cannot delete " + file.string() + ": " + error.message());
}

} // namespace

void SoundManager::InitSingleton() {
    Initialize();
    m_sceneChangedToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int, Engine::Scene& scene) { OnActiveSceneChanged(scene); });
    if (Engine::Scene* scene = Engine::SceneManager::ActiveScene())
        OnActiveSceneChanged(*scene);
}

void SoundManager::OnDestroy() {
    if (m_sceneChangedToken)
        Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneChangedToken);
}

void SoundManager::OnActiveSceneChanged(Engine::Scene& scene) {
    // A scene beyond the game's own (a gallery, a prefab shown alone) may show anything.
    if (scene.BuildIndex() < 0 || scene.BuildIndex() > static_cast<int>(SceneID::GameResult)) {
        Engine::AudioEngine::HoldScenes({Engine::EventBank::ALL_SCENES});
        return;
    }
    std::vector<std::string> scenes{scene.Name()};
    // Only the scene manager loads the loading scene, so it is there to say what comes next.
    if (scene.BuildIndex() == static_cast<int>(SceneID::LoadingScene))
        scenes.push_back(QFSceneManager::GetSceneName(QFSceneManager::Instance()->NewTargetScene));
    Engine::AudioEngine::HoldScenes(std::move(scenes));
}

void SoundManager::Initialize() {
    if (m_isInit)
        return;
    m_isInit = true;
    m_audioEngineHelper.Initialize();
    // Without its bank the game plays no effects, and says so once; songs play regardless.
    // It is decoded while start-up goes on: the first screen plays no effect before it is done.
    Engine::AudioEngine::LoadBankInBackground(Engine::Resources::Root() / SFX_BANK);
    SONG_MP3_PATH = Engine::DataFolder::Path() / MUSIC_PATH;
    m_musicPathLocal = Engine::DataFolder::Path() / m_musicPath;
    m_isSoundOn = SwitchStored(QFPrefsDefine::SOUND_STATUS);
    InitMusicSetting();
}

// The relative name and the local path change together, because BeginRequest takes them as a pair
// and both must mean the same folder.
void SoundManager::SetupPath(MusicGameID gameID) {
    m_musicPath = gameID == MusicGameID::Mewtune ? MEWTUNE_MUSIC_PATH : MUSIC_PATH;
    m_musicPathLocal = Engine::DataFolder::Path() / m_musicPath;
}

// Loading.

void SoundManager::LoadSong(const SongDataModel* songData, DownloadProgress onDownloadProgress) {
    if (!BeginRequest(songData, MUSIC_PATH, SONG_MP3_PATH, false))
        return;
    LoadSongMp3(onDownloadProgress, true, false);
    LoadSongData(false);
}

void SoundManager::LoadSongMode(MusicGameID gameID, const SongDataModel* songData,
                                DownloadProgress onDownloadProgress) {
    m_currentGameID = gameID;
    SetupPath(gameID);
    if (BeginRequest(songData, m_musicPath, m_musicPathLocal, true)) {
        LoadSongMp3(onDownloadProgress, true, false);
        LoadSongData(false);
    }
    // This moves on only after the audio step, which compares it with m_currentGameID. Set
    // earlier, the two would be equal, and a song ID loaded for the previous mode would pass as
    // already loaded.
    m_lastGameID = m_currentGameID;
}

void SoundManager::LoadSongListening(const SongDataModel* songData, DownloadProgress onDownloadProgress,
                                     bool forcePlay) {
    if (TogglePlayingPreview(songData, forcePlay))
        return;
    if (BeginRequest(songData, MUSIC_PATH, SONG_MP3_PATH, false))
        LoadSongMp3(onDownloadProgress, false, false);
}

void SoundManager::LoadSongListeningMode(MusicGameID gameID, const SongDataModel* songData,
                                         DownloadProgress onDownloadProgress, bool forcePlay) {
    if (TogglePlayingPreview(songData, forcePlay))
        return;
    SetupPath(gameID);
    if (BeginRequest(songData, m_musicPath, m_musicPathLocal, true))
        LoadSongMp3(onDownloadProgress, false, false);
}

bool SoundManager::TogglePlayingPreview(const SongDataModel* songData, bool forcePlay) {
    if (!songData || !IsPlayingSong(songData->ID))
        return false;
    if (forcePlay)
        PlaySong(PreviewStartSeconds(songData->ID));
    else
        StopSong();
    Post(QFEventID::LoadSongMP3Success);
    return true;
}

void SoundManager::ListenLastSong() {
    const int songID = QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune);
    if (IsPlayingSong(songID))
        return;
    const SongDataModel* song = GameManager::Instance()->GetSongData(songID);
    if (!song)
        return;
    LoadSongListeningMode(MusicGameID::Mewtune, song, nullptr, false);
    PlaySongListen();
}

std::optional<SongMusicDataModel> SoundManager::ReadLocalChart(const SongDataModel& songData,
                                                               MusicGameID gameID) const {
    const std::string folder = gameID == MusicGameID::Mewtune ? MEWTUNE_MUSIC_PATH : MUSIC_PATH;
    const std::string& name = songData.SongNameDownload;
    if (name.empty() || !GameDataFilePath::IsSafeFileName(folder + "/" + name + SONG_DATA_EXTENSION))
        return std::nullopt;
    std::optional<std::string> text;
    std::filesystem::path file;
    if (ImportedSongs::IsImportedID(songData.ID)) {
        file = ImportedSongs::ChartFile(songData.ID);
    } else {
        if (songData.IsLocal) {
            const auto asset = Engine::Resources::Load<Engine::TextAsset>(
                folder + "/" + std::filesystem::path(name).filename().string());
            if (asset)
                text = asset->Text;
        }
        if (!text)
            file = Engine::DataFolder::Path() / (folder + "/" + name + SONG_DATA_EXTENSION);
    }
    if (!text) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error || size > ChartLoader::MAX_BYTES)
            return std::nullopt;
        if (!ImportedSongs::IsImportedID(songData.ID))
            text =
                Engine::SaveFile::Load(std::filesystem::relative(file, Engine::DataFolder::Path()).string(),
                                       Engine::SaveFile::DEFAULT_KEY, QFGameConfig::SaveSetting());
        if (!text)
            text = ReadPlainText(file);
    }
    if (!text)
        return std::nullopt;
    ChartLoader::Result read = ChartLoader::Load(*text);
    return std::move(read.Chart);
}

bool SoundManager::IsPlayingSong(int songID) const {
    // CheckLoadSong lowers the audio flag when a full load completes, so a song playing after a
    // full load does not count here and a preview request for it is not taken as a toggle.
    return songID == m_currentSongLoaded && m_audioEngineHelper.IsPlaying && m_isLoadSongMp3Success;
}

bool SoundManager::IsDownloadSong(int songID) const {
    return std::ranges::find(m_listSongDownloading, songID) != m_listSongDownloading.end();
}

bool SoundManager::BeginRequest(const SongDataModel* songData, std::string folder,
                                std::filesystem::path localFolder, bool isModeLoad) {
    m_request.reset();
    m_lastLoadFailure = LoadFailure::None;
    // Nothing of an earlier request counts for this one: a chart loaded for another song
    // must never complete this load.
    m_isLoadSongDataSuccess = false;
    m_isLoadSongMp3Success = false;
    if (!songData) {
        Fail(LoadFailure::Unplayable, "the song is not in the catalogue");
        return false;
    }
    const std::string& name = songData->SongNameDownload;
    if (name.empty() || !GameDataFilePath::IsSafeFileName(folder + "/" + name + SONG_EXTENSION)) {
        Fail(LoadFailure::Unplayable,
             "song " + std::to_string(songData->ID) + " has no usable file name (\"" + name + "\")");
        return false;
    }
    m_request = SongRequest{*songData, std::move(folder), std::move(localFolder), isModeLoad, {}};
    return true;
}

// The folder counts as well as the ID, since two modes may ask for the same song ID from different
// folders. Asking for song 5, then 8, then 5 again from one folder makes the first download of 5
// current again.
bool SoundManager::IsCurrentRequest(int songID, std::string_view folder) const {
    return m_request && m_request->Song.ID == songID && m_request->Folder == folder;
}

// The request is cleared and the reason stored before the event is posted, so a listener can read
// LastLoadFailure or start a new load. References into m_request are dead afterwards; callers must
// return without using them.
void SoundManager::Fail(LoadFailure failure, std::string_view why) {
    Engine::Log::Warn("song load failed: " + std::string(why));
    m_request.reset();
    m_lastLoadFailure = failure;
    Post(QFEventID::LoadSongFailed);
}

// The audio step.

void SoundManager::LoadSongMp3(const DownloadProgress& onDownloadProgress, bool reset, bool afterDownload) {
    const SongRequest& request = *m_request;
    const bool sameMode = !request.IsModeLoad || m_lastGameID == m_currentGameID;
    if (m_currentSongLoaded == request.Song.ID && sameMode) {
        if (reset)
            StopSong();
        OnSongMp3Loaded();
        return;
    }
    // Until the new audio is in the player nothing counts as loaded, so a preview cannot
    // start the song that is being replaced.
    m_currentSongLoaded = -1;
    m_isLoadSongMp3Success = false;
    if (ImportedSongs::IsImportedID(request.Song.ID)) {
        if (LoadImportedSongMp3())
            OnSongMp3Loaded();
        return;
    }
    if (request.Song.IsLocal && LoadShippedSongMp3()) {
        OnSongMp3Loaded();
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(request.LocalFolder, error);
    const std::filesystem::path file = request.LocalFolder / (request.Song.SongNameDownload + SONG_EXTENSION);
    if (std::filesystem::exists(file, error)) {
        if (LoadLocalSongMp3(file))
            OnSongMp3Loaded();
    } else if (afterDownload) {
        // The storage reported success, yet the file is not there: downloading again would
        // only go round in a circle.
        Fail(LoadFailure::Download, "the downloaded audio " + file.string() + " is missing");
    } else {
        DownloadSongMp3(onDownloadProgress);
    }
}

bool SoundManager::LoadShippedSongMp3() {
    const SongRequest& request = *m_request;
    const std::string key = request.Folder + "/" +
                            std::filesystem::path(request.Song.SongNameDownload).filename().string() +
                            SONG_EXTENSION;
    // Read from its file as it plays, like a downloaded song, rather than held whole.
    const std::optional<std::filesystem::path> asset = Engine::BytesAsset::FileOf(key);
    if (!asset)
        return false;
    std::string error;
    if (m_audioEngineHelper.LoadSound(*asset, true, error)) {
        m_songMp3File.clear();
        return true;
    }
    // A broken shipped file is passed over like a missing one.
    Engine::Log::Error("shipped song " + key + " cannot be played: " + error);
    return false;
}

bool SoundManager::LoadImportedSongMp3() {
    const std::filesystem::path file = ImportedSongs::AudioFile(m_request->Song.ID);
    std::string error;
    if (m_audioEngineHelper.LoadSound(file, true, error)) {
        // The player's own copy: never deleted as a broken download would be.
        m_songMp3File.clear();
        return true;
    }
    Fail(LoadFailure::Unplayable, "imported song " + std::to_string(m_request->Song.ID) + ": " +
                                      file.string() + " cannot be played: " + error);
    return false;
}

bool SoundManager::LoadLocalSongMp3(const std::filesystem::path& file) {
    std::string error;
    if (m_audioEngineHelper.LoadSound(file, true, error)) {
        m_songMp3File = file;
        return true;
    }
    // An empty or cut-off download, or an error page saved as audio: it goes, so that the
    // next attempt downloads the song again.
    DeleteFile(file);
    Fail(LoadFailure::Unplayable, file.string() + " cannot be played: " + error);
    return false;
}

void SoundManager::DownloadSongMp3(const DownloadProgress& onDownloadProgress) {
    const int songID = m_request->Song.ID;
    if (IsDownloadSong(songID))
        return; // the download under way finishes the load
    const std::string folder = m_request->Folder;
    const std::string fileName = folder + "/" + m_request->Song.SongNameDownload + SONG_EXTENSION;
    m_listSongDownloading.push_back(songID);
    DownloadProgress progress = onDownloadProgress;
    if (!progress) {
        CurrentDownloadProcess = 0.0f;
        progress = [this, songID, folder](float value) {
            if (IsCurrentRequest(songID, folder))
                OnDownloadProgress(value);
        };
    }
    Post(QFEventID::LoadSongDownloadStart);
    // Why the last host's file was turned away. A later host that fails in another way
    // leaves it standing, so such a song reads as unplayable rather than as not downloaded.
    auto refused = std::make_shared<std::string>();
    StorageManager::Instance()->DownloadFile(
        fileName, false, [this, songID, folder] { OnSongMp3Downloaded(songID, folder, true, {}); },
        [this, songID, folder, refused] { OnSongMp3Downloaded(songID, folder, false, *refused); },
        std::move(progress), true, MAX_SONG_BYTES,
        [refused](std::string_view bytes, std::string& why) {
            const bool accepted = AcceptSongMp3(bytes, why);
            *refused = accepted ? std::string() : why;
            return accepted;
        });
}

void SoundManager::OnSongMp3Downloaded(int songID, const std::string& folder, bool success,
                                       const std::string& refused) {
    std::erase(m_listSongDownloading, songID);
    // A request for another song came since: the file stays on disk for later.
    if (!IsCurrentRequest(songID, folder))
        return;
    if (!success && !refused.empty()) {
        Fail(LoadFailure::Unplayable,
             "the audio of song " + std::to_string(songID) + " was refused: " + refused);
        return;
    }
    if (!success) {
        Fail(LoadFailure::Download,
             "the audio of song " + std::to_string(songID) + " could not be downloaded");
        return;
    }
    LoadSongMp3(nullptr, false, true);
}

// The flag and the song ID are set before the event, so a listener can start the song right away
// with PlaySongListen. CheckLoadSong tests m_request again, as a listener may have changed it.
void SoundManager::OnSongMp3Loaded() {
    m_isLoadSongMp3Success = true;
    m_currentSongLoaded = m_request->Song.ID;
    Post(QFEventID::LoadSongMP3Success);
    CheckLoadSong();
}

// The chart step.

void SoundManager::LoadSongData(bool afterDownload) {
    if (!m_request)
        return; // the audio step failed the request
    SongRequest& request = *m_request;
    if (ImportedSongs::IsImportedID(request.Song.ID)) {
        LoadImportedSongData();
        return;
    }
    if (std::optional<SongMusicDataModel> chart = ShippedSongData()) {
        OnSongDataLoaded(std::move(*chart));
        return;
    }
    const std::string name = request.Folder + "/" + request.Song.SongNameDownload + SONG_DATA_EXTENSION;
    const std::filesystem::path file = Engine::DataFolder::Path() / name;
    const int songID = request.Song.ID;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        if (afterDownload) {
            Fail(LoadFailure::Download, "the downloaded chart " + file.string() + " is missing");
            return;
        }
        const std::string folder = request.Folder;
        // The chart is checked as it arrives; the one that passed is kept for the load, so
        // it is neither read nor parsed a second time.
        auto refused = std::make_shared<std::string>();
        auto accepted = std::make_shared<std::optional<SongMusicDataModel>>();
        StorageManager::Instance()->DownloadFile(
            name, false,
            [this, songID, folder, accepted] {
                OnSongDataDownloaded(songID, folder, true, {}, std::move(*accepted));
            },
            [this, songID, folder, refused] { OnSongDataDownloaded(songID, folder, false, *refused, {}); },
            nullptr, true, ChartLoader::MAX_BYTES,
            [refused, accepted](std::string_view bytes, std::string& why) {
                ChartLoader::Result read = ChartLoader::Load(bytes);
                *refused = read.Chart ? std::string() : "the chart cannot be played: " + read.Error;
                why = *refused;
                *accepted = std::move(read.Chart);
                return accepted->has_value();
            });
        return;
    }
    // Charts are stored plain, so the file's size is the chart's: one over the cap is not read.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    ChartLoader::Result read;
    if (error) {
        read.Error = "it cannot be read";
    } else if (size > ChartLoader::MAX_BYTES) {
        read.Error = "it is larger than " + std::to_string(ChartLoader::MAX_BYTES) + " bytes";
    } else {
        std::optional<std::string> text =
            Engine::SaveFile::Load(name, Engine::SaveFile::DEFAULT_KEY, QFGameConfig::SaveSetting());
        if (!text)
            text = ReadPlainText(file);
        read = text ? ChartLoader::Load(*text) : ChartLoader::Result{{}, "it cannot be read"};
    }
    if (!read.Chart) {
        // A downloaded chart that cannot be played goes, so that the next attempt fetches it again.
        DeleteFile(file);
        Fail(LoadFailure::Unplayable,
             "the chart of song " + std::to_string(songID) + " cannot be played: " + read.Error);
        return;
    }
    request.ChartFile = file;
    OnSongDataLoaded(std::move(*read.Chart));
}

void SoundManager::LoadImportedSongData() {
    const int songID = m_request->Song.ID;
    const std::filesystem::path file = ImportedSongs::ChartFile(songID);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    ChartLoader::Result read;
    if (error) {
        read.Error = "it cannot be read";
    } else if (size > ChartLoader::MAX_BYTES) {
        read.Error = "it is larger than " + std::to_string(ChartLoader::MAX_BYTES) + " bytes";
    } else if (std::optional<std::string> text = ReadPlainText(file)) {
        read = ChartLoader::Load(*text);
    } else {
        read.Error = "it cannot be read";
    }
    if (!read.Chart) {
        Fail(LoadFailure::Unplayable,
             "the chart of imported song " + std::to_string(songID) + " cannot be played: " + read.Error);
        return;
    }
    OnSongDataLoaded(std::move(*read.Chart));
}

void SoundManager::OnSongDataLoaded(SongMusicDataModel chart) {
    SongMusicData = std::move(chart);
    m_isLoadSongDataSuccess = true;
    CheckLoadSong();
}

std::optional<SongMusicDataModel> SoundManager::ShippedSongData() const {
    const SongRequest& request = *m_request;
    if (!request.Song.IsLocal)
        return std::nullopt;
    const std::string key =
        request.Folder + "/" + std::filesystem::path(request.Song.SongNameDownload).filename().string();
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(key);
    if (!asset)
        return std::nullopt;
    ChartLoader::Result read = ChartLoader::Load(asset->Text);
    // A broken shipped chart is passed over like a missing one.
    if (!read.Chart)
        Engine::Log::Error("shipped chart " + key + " cannot be played: " + read.Error);
    return std::move(read.Chart);
}

void SoundManager::OnSongDataDownloaded(int songID, const std::string& folder, bool success,
                                        const std::string& refused, std::optional<SongMusicDataModel> chart) {
    if (!IsCurrentRequest(songID, folder))
        return;
    if (!success && !refused.empty()) {
        Fail(LoadFailure::Unplayable,
             "the chart of song " + std::to_string(songID) + " was refused: " + refused);
        return;
    }
    if (success && chart) {
        m_request->ChartFile = Engine::DataFolder::Path() /
                               (folder + "/" + m_request->Song.SongNameDownload + SONG_DATA_EXTENSION);
        OnSongDataLoaded(std::move(*chart));
        return;
    }
    if (!success) {
        Fail(LoadFailure::Download,
             "the chart of song " + std::to_string(songID) + " could not be downloaded");
        return;
    }
    LoadSongData(true);
}

void SoundManager::CheckLoadSong() {
    if (!m_request || !m_isLoadSongMp3Success || !m_isLoadSongDataSuccess)
        return;
    m_isLoadSongMp3Success = false;
    m_isLoadSongDataSuccess = false;
    if (!CheckSongLength())
        return;
    SoundLength = static_cast<float>(m_audioEngineHelper.SoundLength) / 1000.0f;
    // Only a song that loaded whole is one to go back to: one whose chart is broken would
    // send the loading scene's back button into the same failure again.
    // A replay's load is not a song the player went to.
    if (m_request->IsModeLoad && !GameManager::Instance()->Replay)
        QFPrefsDefine::SetLastSongIDLoaded(m_currentGameID, m_request->Song.ID);
    Post(QFEventID::LoadSongSuccess);
}

bool SoundManager::CheckSongLength() {
    const double length = static_cast<double>(m_audioEngineHelper.SoundLength) / 1000.0;
    const double needed = ChartEnd(SongMusicData);
    if (length + SONG_LENGTH_SLACK_SECONDS >= needed)
        return true;
    // Most likely a download cut short that still decodes: the audio goes, or the chart when
    // the audio is shipped, so that the next attempt downloads it again. Either way the
    // player must load the song afresh.
    if (!m_songMp3File.empty())
        DeleteFile(m_songMp3File);
    else if (!m_request->ChartFile.empty())
        DeleteFile(m_request->ChartFile);
    m_currentSongLoaded = -1;
    m_songMp3File.clear();
    Fail(LoadFailure::Unplayable, "the audio of song " + std::to_string(m_request->Song.ID) + " lasts " +
                                      std::to_string(length) + " s, and its chart runs to " +
                                      std::to_string(needed) + " s");
    return false;
}

// Playback.

int SoundManager::VisualOffsetMs() {
    const std::string_view output = Engine::AudioEngine::OutputName();
    if (!m_visualOffsetLoaded || output != m_visualOffsetOutput) {
        m_visualOffsetOutput = output;
        m_visualOffsetLoaded = true;
        m_visualOffsetMs = VisualOffset::Load(output);
    }
    return m_visualOffsetMs;
}

int SoundManager::SetVisualOffsetMs(int milliseconds) {
    VisualOffsetMs();
    m_visualOffsetMs = VisualOffset::Store(m_visualOffsetOutput, milliseconds);
    return m_visualOffsetMs;
}

double SoundManager::SongClockShift(double rate) {
    const double latency = GameManager::Instance()->RemoteConfigData().MusicTimeLatency;
    return latency + VisualOffsetMs() / 1000.0 * rate;
}

double SoundManager::ChartTimeFromHeard(double heardSeconds, double rate) {
    return heardSeconds - SongClockShift(rate);
}

std::uint32_t SoundManager::StartPositionMs(float time) {
    // In double, so a start at 2.5 s with 0.1 s of latency is 2600 ms and not 2599.
    double ms = (SongClockShift(GetSongRate()) + static_cast<double>(time)) * 1000.0;
    if (!std::isfinite(ms) || ms < 0.0)
        ms = 0.0;
    const std::uint32_t length = m_audioEngineHelper.SoundLength;
    const double last = length > 0 ? static_cast<double>(length - 1) : 0.0;
    return static_cast<std::uint32_t>(std::min(ms, last));
}

void SoundManager::PlaySong(float time) {
    m_audioEngineHelper.PlaySound(StartPositionMs(time));
}

void SoundManager::PlaySongListen() {
    if (!m_audioEngineHelper.IsPlaying && m_isLoadSongMp3Success)
        PlaySong(PreviewStartSeconds(m_currentSongLoaded));
}

float SoundManager::PreviewStartSeconds(int songID) {
    if (!ImportedSongs::IsImportedID(songID))
        return 0.0f;
    const ImportedSongDataModel* info = ImportedSongs::Instance().Info(songID);
    return info && info->PreviewSeconds > 0.0f && info->PreviewSeconds < info->LengthSeconds
               ? info->PreviewSeconds
               : 0.0f;
}

void SoundManager::ResumeSong(float time) {
    m_audioEngineHelper.Resume(StartPositionMs(time));
}

void SoundManager::SetPauseSong(bool isPause) {
    m_audioEngineHelper.SetPaused(isPause);
}

void SoundManager::StopSong() {
    m_audioEngineHelper.Stop();
}

void SoundManager::ChangeSpeed(float pitch) {
    m_audioEngineHelper.ChangeSpeed(pitch);
}

float SoundManager::GetCurrentSongTime() const {
    return m_audioEngineHelper.CurrentSongPosition() / 1000.0f;
}

double SoundManager::GetHeardSongTime() const {
    return m_audioEngineHelper.HeardSongPosition() / 1000.0;
}

void SoundManager::ChangeTempo(float tempo) {
    m_audioEngineHelper.ChangeTempo(tempo);
}

float SoundManager::GetSongRate() const {
    return m_audioEngineHelper.Rate() * m_audioEngineHelper.Tempo();
}

bool SoundManager::GetDeviceHeardSongTime(double& seconds) const {
    double ms = 0;
    if (!m_audioEngineHelper.DeviceHeardSongPosition(ms))
        return false;
    seconds = ms / 1000.0;
    return true;
}

void SoundManager::HandeIOSMusic(bool pause) {
    const Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    if (scene && scene->BuildIndex() == static_cast<int>(SceneID::MainGame))
        return;
    if (pause) {
        m_isIOSChangeSongStatus = m_audioEngineHelper.IsPlaying;
        if (m_isIOSChangeSongStatus)
            m_audioEngineHelper.SetPaused(true);
    } else if (m_isIOSChangeSongStatus) {
        m_audioEngineHelper.SetPaused(false);
    }
}

// Sound effects.

void SoundManager::PlaySound(std::string_view path, bool forceSound) {
    if (m_isSoundOn || forceSound)
        Engine::AudioEngine::PlayOneShot(path);
}

void SoundManager::PlaySoundTransposed(std::string_view path, int semitones) {
    if (m_isSoundOn)
        Engine::AudioEngine::PlayOneShot(path, static_cast<float>(std::exp2(semitones / 12.0)));
}

void SoundManager::PlaySoundOnNote(std::string_view path, float noteTime, int semitones) {
    if (!m_isSoundOn)
        return;
    // A tile eaten as it enters the mouth's reach waits for its note; a stale or absent song
    // leaves the cue empty and the sound plays at once.
    const Engine::VoiceCue cue =
        m_audioEngineHelper.IsPlaying
            ? m_audioEngineHelper.CueAt((SongClockShift(GetSongRate()) + static_cast<double>(noteTime)) *
                                        1000.0)
            : Engine::VoiceCue{};
    Engine::AudioEngine::PlayOneShot(path, static_cast<float>(std::exp2(semitones / 12.0)), cue);
}

void SoundManager::PlaySoundInstance(std::string_view soundPath, bool forceSound) {
    if (!m_isSoundOn && !forceSound)
        return;
    if (const auto found = m_dicEventInstance.find(soundPath); found != m_dicEventInstance.end()) {
        if (found->second.IsValid()) {
            found->second.Start();
            return;
        }
        // Its event went with the scene that held it; this scene's bank decides afresh.
        m_dicEventInstance.erase(found);
    }
    Engine::EventInstance instance = Engine::AudioEngine::CreateInstance(soundPath);
    if (!instance.IsValid())
        return;
    instance.Start();
    m_dicEventInstance.emplace(std::string(soundPath), std::move(instance));
}

void SoundManager::StopSound(std::string_view path) {
    const auto found = m_dicEventInstance.find(path);
    if (found == m_dicEventInstance.end())
        return;
    found->second.Release();
    m_dicEventInstance.erase(found);
}

// Switches.

bool SoundManager::ChangeSoundSetting() {
    // The switch is read only when a sound is asked for, so instances already sounding play on.
    m_isSoundOn = !m_isSoundOn;
    StoreSwitch(QFPrefsDefine::SOUND_STATUS, m_isSoundOn);
    return m_isSoundOn;
}

void SoundManager::InitMusicSetting() {
    m_isMusicOn = SwitchStored(QFPrefsDefine::MUSIC_STATUS);
    ApplyMusicSetting();
}

void SoundManager::ApplyMusicSetting() {
    // Muted, not paused: a song keeps running unheard, so the gameplay clock that follows it
    // is the same with music off.
    m_audioEngineHelper.GetChannelGroup().SetMuted(!m_isMusicOn);
}

bool SoundManager::ChangeMusicSetting() {
    m_isMusicOn = !m_isMusicOn;
    StoreSwitch(QFPrefsDefine::MUSIC_STATUS, m_isMusicOn);
    ApplyMusicSetting();
    EventDispatcher::Instance()->PostEvent(EVENT_UPDATE_MUSIC_SETTING, m_isMusicOn);
    return m_isMusicOn;
}

} // namespace Quillfen::Purrvale

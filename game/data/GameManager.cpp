/*
 * Holds the song catalogue, the song being played and the back-key actions, and carries song
 * starts to the installed flow. Initialize loads the settings, the data version and the catalogue
 * from disk in that order, since each step reads what the one before it set, and then asks the
 * content host for a newer version file. A newer version can lead to a catalogue download, which
 * is checked and saved before it replaces m_listSong. Song starts put Practice, Replay and
 * CurrentSong in place first and call the flow afterwards.
 */
#include "game/data/GameManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFile.h"
#include "engine/io/TextAsset.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SystemLocale.h"
#include "game/core/AndroidJavaUti.h"
#include "game/core/EventDispatcher.h"
#include "game/core/ListExtension.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/AmazonStorageController.h"
#include "game/data/GameConfig.h"
#include "game/data/ImportedSongs.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/RemoteServicesManager.h"
#include "game/data/StorageManager.h"
#include "game/records/GameDataFilePath.h"

namespace Quillfen::Purrvale {
namespace {

using Path = GameDataFilePath;

std::optional<std::string> BuiltInText(std::string_view name) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(Path::BuiltInResource(name));
    if (!asset)
        return std::nullopt;
    return asset->Text;
}

// Key and settings must match those in SaveText, or saved files would no longer load.
std::optional<std::string> SavedText(std::string_view fileName) {
    return Engine::SaveFile::Load(fileName, Engine::SaveFile::DEFAULT_KEY, QFGameConfig::SaveSetting());
}

bool SaveText(std::string_view fileName, std::string_view text) {
    if (Engine::SaveFile::Save(fileName, Engine::SaveFile::DEFAULT_KEY, text, QFGameConfig::SaveSetting()))
        return true;
    Engine::Log::Warn("data file " + std::string(fileName) + " could not be saved; the previous copy stays");
    return false;
}

// Takes the loaders' optional directly, so a file that is missing and one that does not parse look
// the same to the caller.
std::optional<GameConfigVersion> ParseVersion(const std::optional<std::string>& text) {
    GameConfigVersion version;
    if (!text || !Engine::FromJson(*text, version))
        return std::nullopt;
    return version;
}

// A catalogue without songs would leave the player nothing to play, so it counts as one
// that does not read.
std::optional<ListSongServersConfig> ParseCatalogue(const std::optional<std::string>& text) {
    ListSongServersConfig catalogue;
    if (!text || !Engine::FromJson(*text, catalogue) || catalogue.ListSong.empty())
        return std::nullopt;
    return catalogue;
}

// The result points into the vector and lasts only as long as its elements do. If an id is listed
// twice, the first entry wins.
const SongDataModel* FindSong(const std::vector<SongDataModel>& songs, int songID) {
    auto found = std::ranges::find(songs, songID, &SongDataModel::ID);
    return found == songs.end() ? nullptr : &*found;
}

bool Contains(const std::vector<std::string>& codes, const std::string& code) {
    return std::ranges::find(codes, code) != codes.end();
}

void Run(const std::function<void()>& callback) {
    if (callback)
        callback();
}

} // namespace

// Starting from an empty catalogue means m_listSong is not null even before Initialize has run, so
// the lookups below use it without a test.
GameManager::GameManager() : m_listSong(std::make_shared<const ListSongServersConfig>()) {}

GameManager::~GameManager() = default;

void GameManager::InitSingleton() {
    // Applying settings refreshes what this manager takes from them. The store may outlive
    // this manager, so the steps check that it is still there.
    RemoteConfigStore::ApplySteps& steps = RemoteConfigStore::Instance()->OnApply;
    steps.UpdateStorageURL = [node = Engine::NodeRef(GetNode()), this] {
        if (node)
            UpdateStorageURL();
    };
    steps.LoadLocalizeSupport = [node = Engine::NodeRef(GetNode()), this](const RemoteConfigDataModel&) {
        if (node)
            LoadLocalizeSupport();
    };
}

// The scene handler holds this manager's address, so it must be disconnected before the object
// goes. The token is unset when Initialize has not run.
void GameManager::OnDestroy() {
    if (m_sceneLoadedToken)
        Engine::SceneManager::SceneLoaded().Disconnect(m_sceneLoadedToken);
}

void GameManager::Initialize() {
    if (m_isInitialized)
        return;
    // Set before the steps run, so a call made from inside one of them returns at once.
    m_isInitialized = true;
    RemoteServicesManager::Instance()->Initialize();
    LoadLocalRemoteConfig();
    // The settings may have been applied before this manager listened.
    UpdateStorageURL();
    // Must come before the catalogue is loaded, because LocationCode reads these lists to choose
    // the catalogue's file name.
    LoadLocalizeSupport();
    // Sets m_isNewerConfigInAPK, which LoadListSongServers reads to decide whether a saved
    // catalogue may be used.
    LoadGameDataVersion();
    LoadListSongServers();
    // Needs the host address and the local version, both set above; without an address no request
    // is made.
    DownloadGameDataVersion();
    GetCurrentVibrationSetting();
    LoadInputBindings();
    // Emptying the stack at each scene load keeps an action pushed in one scene from running in
    // the next.
    m_sceneLoadedToken =
        Engine::SceneManager::SceneLoaded().Connect([this](Engine::Scene&) { ClearButtonBackAction(); });
}

void GameManager::Update() {
    if (Engine::InputActions::Pressed(Engine::InputAction::Back))
        OnBackKey();
}

void GameManager::OnBackKey() {
    // An open pop-up has the first say: when its handler returns true the key is used up and the
    // stack is left alone.
    if (m_popUpBackHandler && m_popUpBackHandler())
        return;
    ExcuteButtonBackAction();
}

// Catalogue.

std::shared_ptr<const std::vector<SongDataModel>> GameManager::GetListSongByGame(MusicGameID gameID) {
    // The returned pointer shares ownership of the whole catalogue while pointing at one list
    // inside it, so a caller's list stays alive after a download has replaced m_listSong.
    if (gameID == MusicGameID::Piano)
        return {m_listSong, &m_listSong->ListSongPiano};
    // Taken at the first call and then kept: a catalogue downloaded later replaces m_listSong but
    // not the list given out here.
    if (!m_listAllSong)
        m_listAllSong = m_listSong;
    return {m_listAllSong, &m_listAllSong->ListSong};
}

// The order of the lookups decides which song wins when an id occurs in more than one place. A
// pointer into the catalogue can be left dangling when a download replaces it, so a caller that
// keeps the song needs a copy, as CurrentSong is.
const SongDataModel* GameManager::GetSongData(int songID) const {
    if (const SongDataModel* song = FindSong(m_listSong->ListSong, songID))
        return song;
    if (const SongDataModel* song = FindSong(m_listSong->ListSongPiano, songID))
        return song;
    return ImportedSongs::Instance().Find(songID);
}

// Falls back from the asked id to the configured first song and then to the first catalogue entry.
// The result is null only when both ids are unknown and the main list is empty.
const SongDataModel* GameManager::GetPlayableSongData(int songID) const {
    if (const SongDataModel* song = GetSongData(songID))
        return song;
    if (const SongDataModel* song = GetSongData(QFGameConfig::Instance()->FirstSongID))
        return song;
    const std::vector<SongDataModel>& songs = m_listSong->ListSong;
    return songs.empty() ? nullptr : &songs.front();
}

// Song start.

void GameManager::SetSongStartFlow(ISongStartFlow* flow) {
    // Kept as a bare pointer and not deleted here, so the flow must stay alive while it is
    // installed. With null installed, song starts log an error and go no further.
    m_songStartFlow = flow;
}

std::vector<SongDataModel> GameManager::GetSongResultIndex(int gameID, const SongDataModel& currentSong,
                                                           int count) {
    const auto list = GetListSongByGame(static_cast<MusicGameID>(gameID));
    return list ? GetSongResultIndex(*list, currentSong.ID, count) : std::vector<SongDataModel>{};
}

// With ids 10, 20, 30 the song after 10 is at index 1. The last song, 30, wraps to 0, and an id
// not in the list also gives 0, as does an empty list.
std::size_t GameManager::SongAfterIndex(const std::vector<SongDataModel>& list, int currentSongID) {
    const auto found = std::find_if(list.begin(), list.end(), [currentSongID](const SongDataModel& song) {
        return song.ID == currentSongID;
    });
    if (found == list.end())
        return 0;
    const std::size_t after = static_cast<std::size_t>(found - list.begin()) + 1;
    return after == list.size() ? 0 : after;
}

// Takes count songs from the one after the current song, wrapping to the start, and then puts one
// more in front if an untaken song remains between the start point and the end. For five songs
// with the current one at index 1 and count 2, first is 2, the picks are 2 and 3, and 4 goes in
// front, giving 4, 2, 3. With the current one at index 3 the picks are 4 and 0, and nothing is
// left to put in front.
std::vector<SongDataModel> GameManager::GetSongResultIndex(const std::vector<SongDataModel>& list,
                                                           int currentSongID, int count) {
    const std::size_t n = list.size();
    // Clamped before the cast, since a negative count would turn into a huge unsigned number and
    // break the reserve below.
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    const std::size_t first = SongAfterIndex(list, currentSongID);
    // Songs are told apart by their place in the list, so a catalogue that lists one id twice
    // still gives each entry once.
    std::vector<bool> taken(n, false);
    std::vector<std::size_t> picked;
    picked.reserve(wanted + 1);
    for (std::size_t i = first; i < n && picked.size() < wanted; ++i) {
        picked.push_back(i);
        taken[i] = true;
    }
    // Wraps to the start of the list. The marks stop an entry from being picked twice, so a count
    // above the list's size yields each entry once, the current song included.
    for (std::size_t i = 0; i < n && picked.size() < wanted; ++i) {
        if (!taken[i]) {
            picked.push_back(i);
            taken[i] = true;
        }
    }
    // Searches from the start point only, not from the beginning, so this extra song comes from
    // further down the list. It is added even for a count of 0 if the list has songs.
    for (std::size_t i = first; i < n; ++i) {
        if (!taken[i]) {
            picked.insert(picked.begin(), i);
            break;
        }
    }
    std::vector<SongDataModel> result;
    result.reserve(picked.size());
    for (std::size_t i : picked)
        result.push_back(list[i]);
    return result;
}

void GameManager::PlaySongWithMode(const SongDataModel* songData, MusicGameID gameID) {
    // Practice and replay state outlive a play, so a normal start has to clear both or the new
    // song would run under them.
    Practice.Active = false;
    Replay.reset();
    CurrentSong = songData ? std::optional(*songData) : std::nullopt;
    if (!m_songStartFlow) {
        Engine::Log::Error("song start: no song start flow is installed");
        return;
    }
    // The flow gets a pointer to the manager's own copy, not to the caller's song, which may
    // belong to a catalogue that is replaced later. A null song is passed on as null and is not
    // remembered as the last one.
    m_songStartFlow->StartSongWithMode(CurrentSong ? &*CurrentSong : nullptr, gameID);
    if (CurrentSong)
        QFPrefsDefine::SetLastSongIDSaved(ProfileManager::Instance()->CurrentGameID(), CurrentSong->ID);
}

void GameManager::PlaySong(const SongDataModel& songData, std::string_view songPlayType,
                           std::string_view songMode) {
    Practice.Active = false;
    Replay.reset();
    CurrentSong = songData;
    if (!m_songStartFlow) {
        Engine::Log::Error("song start: no song start flow is installed");
        return;
    }
    m_songStartFlow->StartSong(*CurrentSong, songPlayType, songMode);
    // Stored under a single key, apart from the per-game last song that PlaySongWithMode writes
    // and PlayLastSongWithMode reads.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::LAST_SONG_ID, CurrentSong->ID);
}

void GameManager::PlayPractice(const SongDataModel& songData, const PracticeSection& section) {
    // Tested before anything is changed, so a start without a flow leaves the current song, replay
    // and practice section as they were.
    if (!m_songStartFlow) {
        Engine::Log::Error("song start: no song start flow is installed");
        return;
    }
    CurrentSong = songData;
    Replay.reset();
    Practice = section;
    // Set after the copy, because the assignment above would overwrite it with whatever the
    // caller's section holds.
    Practice.Active = true;
    m_songStartFlow->StartSongWithMode(&*CurrentSong, MusicGameID::Mewtune);
}

// A refusal goes through EndReplay, which leaves ReplayFinished true with a reason in
// ReplayRefusal; a started replay leaves it false. The recorded game version must equal the
// running one exactly, and a null replay is refused with that same message. CurrentSong and
// Practice change only once the checks have passed.
bool GameManager::PlayReplay(std::shared_ptr<const ReplayDataModel> replay) {
    ReplayFinished = false;
    ReplayRefusal.clear();
    const SongDataModel* song = replay ? GetSongData(replay->SongID) : nullptr;
    if (!replay || replay->GameVersion != GameConfig::GAME_VERSION) {
        EndReplay(ScriptLocalization::REPLAY_OTHER_VERSION());
        return false;
    }
    if (!song) {
        EndReplay(ScriptLocalization::REPLAY_NO_SONG());
        return false;
    }
    if (!m_songStartFlow) {
        Engine::Log::Error("song start: no song start flow is installed");
        EndReplay(ScriptLocalization::SONG_CANNOT_PLAY());
        return false;
    }
    Practice.Active = false;
    CurrentSong = *song;
    Replay = std::move(replay);
    m_songStartFlow->StartSongWithMode(&*CurrentSong, MusicGameID::Mewtune);
    return true;
}

// Dropping the replay here also makes sure that a refused or finished one is not still set for
// whatever plays next.
void GameManager::EndReplay(std::string why) {
    Replay.reset();
    ReplayRefusal = std::move(why);
    ReplayFinished = true;
}

void GameManager::PlaySong(int id, std::string_view songPlayType) {
    // Searches the main list only: an id from the piano list, an imported song or an unknown id
    // starts nothing.
    if (const SongDataModel* song = FindSong(m_listSong->ListSong, id))
        PlaySong(*song, songPlayType);
}

void GameManager::PlayLastSongWithMode(MusicGameID gameID) {
    int songID = QFPrefsDefine::GetLastSongIDSaved(gameID);
    // A stored 0 stands for no song yet, so the piano game starts from 100203 and the others from
    // 100001. GetPlayableSongData then covers an id the catalogue does not have.
    if (songID == 0)
        songID = gameID == MusicGameID::Piano ? GameConfig::PAWKEYS_FIRST_SONG_ID
                                              : GameConfig::MEWTUNE_FIRST_SONG_ID;
    PlaySongWithMode(GetPlayableSongData(songID), gameID);
}

// Settings.

const RemoteConfigDataModel& GameManager::RemoteConfigData() const {
    return RemoteConfigStore::Instance()->RemoteConfigData();
}

void GameManager::LoadLocalRemoteConfig() {
    RemoteConfigStore::Instance()->LoadLocalRemoteConfig();
}

bool GameManager::IsConnectionOnline() const {
    return Engine::Reachability::IsReachable();
}

bool GameManager::ChangeViabrtionSetting() {
    m_isVibration = !m_isVibration;
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::VIBRATION_STATUS, m_isVibration ? 1 : 0);
    return m_isVibration;
}

void GameManager::GetCurrentVibrationSetting() {
    // The default of 1 turns vibration on until the player has chosen; a stored value other than 1
    // reads as off.
    m_isVibration = Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::VIBRATION_STATUS, 1) == 1;
}

void GameManager::LoadInputBindings() {
    Engine::InputActions::Set(
        Engine::InputActions::Parse(Engine::PrefsStore::Instance().GetString(QFPrefsDefine::INPUT_BINDINGS)));
}

void GameManager::SaveInputBindings() {
    Engine::PrefsStore::Instance().SetString(
        QFPrefsDefine::INPUT_BINDINGS, Engine::InputActions::Serialize(Engine::InputActions::Current()));
}

// Back-key stack.

void GameManager::AddButtonBackAction(EventCallback action) {
    ListExtension::Push(m_executionQueue, std::move(action));
}

void GameManager::RemoveButtonBackAction(const EventCallback& action) {
    // An empty action means "take off the next one", whichever it is. A given action is removed
    // wherever it stands, and one that is not in the list changes nothing.
    if (!action) {
        ListExtension::Pop(m_executionQueue);
        return;
    }
    auto found = std::ranges::find(m_executionQueue, action);
    if (found != m_executionQueue.end())
        m_executionQueue.erase(found);
}

void GameManager::ClearButtonBackAction() {
    m_executionQueue.clear();
}

void GameManager::ExcuteButtonBackAction() {
    // The action leaves the stack before it runs, so it runs once and may itself add or clear
    // actions.
    if (std::optional<EventCallback> action = ListExtension::Pop(m_executionQueue))
        (*action)({});
}

// Data versioning.

void GameManager::LoadGameDataVersion() {
    const std::optional<GameConfigVersion> builtIn =
        ParseVersion(BuiltInText(Path::GAME_CONFIG_VERSION_PATH));
    m_gameDataVersion = builtIn.value_or(GameConfigVersion());
    m_isNewerConfigInAPK = true;
    const auto saved = ParseVersion(SavedText(Path::FileName(Path::GAME_CONFIG_VERSION_PATH)));
    // The saved copy must be strictly newer. With 5 shipped, a saved 5 loses and a saved 6 wins,
    // so a game update that ships equal or newer data is not held back by an old download.
    if (saved && saved->Version > m_gameDataVersion.Version) {
        m_gameDataVersion = *saved;
        m_isNewerConfigInAPK = false;
    }
}

// Tries the saved catalogue, if saved data is the newer, then the shipped one for this location,
// then the shipped one for everybody. A file that does not parse or has no songs falls through to
// the next.
void GameManager::LoadListSongServers() {
    const std::string name = GetFileNameSpecificLocation(Path::LIST_SONG_SERVERS_PATH);
    std::optional<ListSongServersConfig> catalogue;
    if (!m_isNewerConfigInAPK)
        catalogue = ParseCatalogue(SavedText(Path::FileName(name)));
    if (!catalogue)
        catalogue = ParseCatalogue(BuiltInText(name));
    if (!catalogue)
        catalogue = ParseCatalogue(BuiltInText(Path::LIST_SONG_SERVERS_PATH));
    if (!catalogue)
        Engine::Log::Error("the shipped song catalogue does not read; the catalogue is empty");
    ListSongServersConfig live = std::move(catalogue).value_or(ListSongServersConfig());
    m_listSong = std::make_shared<const ListSongServersConfig>(std::move(live));
}

void GameManager::DownloadGameDataVersion() {
    RequestDataFile(Path::FileName(Path::GAME_CONFIG_VERSION_PATH), MAX_VERSION_FILE_BYTES,
                    [this](const std::string& text) { OnGameDataVersionReceived(text); });
}

void GameManager::OnGameDataVersionReceived(const std::string& text) {
    const auto remote = ParseVersion(text);
    // The same or an older version ends the check, so with version 6 in use only 7 or above goes
    // further.
    if (!remote || remote->Version <= m_gameDataVersion.Version)
        return;
    const std::string fileName = Path::FileName(Path::GAME_CONFIG_VERSION_PATH);
    // The version text is written only when the catalogue is settled. If it were saved earlier, a
    // failed catalogue download would not be tried again at the next launch.
    CheckVersionToDownloadFile(*remote, [fileName, text] { SaveText(fileName, text); });
}

bool GameManager::CheckVersionToDownloadFile(const GameConfigVersion& remote,
                                             std::function<void()> onSettled) {
    // Compares the catalogue's own version, not that of the version file: with 12 loaded and 12
    // announced there is nothing to fetch.
    if (m_listSong->Version >= remote.VersionSongServes)
        return false;
    DownloadSongServers(std::move(onSettled));
    return true;
}

void GameManager::DownloadSongServers(std::function<void()> onSettled) {
    // Worked out once and carried into the reply, so the file is saved under the name it was
    // requested by even if the settings change meanwhile.
    const std::string fileName = Path::FileName(GetFileNameSpecificLocation(Path::LIST_SONG_SERVERS_PATH));
    RequestDataFile(fileName, MAX_CATALOGUE_BYTES,
                    [this, fileName, onSettled = std::move(onSettled)](const std::string& text) {
                        OnSongServersReceived(fileName, text, onSettled);
                    });
}

void GameManager::OnSongServersReceived(const std::string& fileName, const std::string& text,
                                        const std::function<void()>& onSettled) {
    std::optional<ListSongServersConfig> catalogue = ParseCatalogue(text);
    // Not settled: the host may carry a good catalogue by the next launch.
    if (!catalogue)
        return;
    // With APKVersionConfig 3 and a catalogue that needs 4, the catalogue is neither saved nor
    // used; the event is posted and the version still counts as settled.
    if (QFGameConfig::Instance()->APKVersionConfig < catalogue->MinVersionSupport) {
        m_isNewerGameRequired = true;
        EventDispatcher::Instance()->PostEvent(EVENT_NEWER_GAME_REQUIRED);
        Run(onSettled);
        return;
    }
    // Saved before it goes live: if the write fails, the running catalogue stays and the version
    // is not settled.
    if (!SaveText(fileName, text))
        return;
    m_listSong = std::make_shared<const ListSongServersConfig>(std::move(*catalogue));
    Run(onSettled);
}

void GameManager::RequestDataFile(const std::string& fileName, std::size_t maxBytes,
                                  std::function<void(const std::string& text)> onReceived) {
    // Without a host or a network the request is dropped silently, and the game goes on with the
    // data it has loaded. A failed request likewise never reaches onReceived.
    if (m_urlStorage.empty() || !IsConnectionOnline())
        return;
    Engine::HttpRequest request;
    request.Url = AmazonStorageController::FileUrl(m_urlStorage, fileName);
    request.MaxBytes = maxBytes;
    request.OnComplete = [onReceived = std::move(onReceived)](const Engine::HttpResult& result) {
        if (result.Outcome == Engine::HttpOutcome::Success)
            onReceived(result.Body);
    };
    Http().Get(std::move(request));
}

Engine::HttpClient& GameManager::Http() {
    if (!m_http)
        m_http = std::make_unique<Engine::HttpClient>(
            Engine::HttpClientSettings{.UserAgent = GameConfig::USER_AGENT});
    return *m_http;
}

void GameManager::UpdateStorageURL() {
    std::vector<std::string> urls = StorageManager::StorageURLs();
    if (urls.empty())
        return;
    // Copied out before the list is moved away below. An empty list returned earlier, so the
    // former address stays in use.
    m_urlStorage = urls.front();
    StorageManager::Instance()->SetupURLBackup(std::move(urls));
}

void GameManager::LoadLocalizeSupport() {
    // Text that does not read leaves the lists empty.
    LocalizeSupport parsed;
    Engine::FromJson(RemoteConfigData().LocalizeSupport, parsed);
    m_localizeSupport = std::move(parsed);
}

// A non-zero SongIndex overrides the location, so 3 gives the name plus "_3" and no location is
// reported. Otherwise a code such as "VN" gives "_VN", and without a code the name stays bare.
std::string GameManager::GetFileNameSpecificLocation(std::string_view fileName) {
    const int songIndex = RemoteConfigData().SongIndex;
    if (songIndex != 0)
        return std::string(fileName) + "_" + std::to_string(songIndex);
    const std::optional<std::string> location = LocationCode();
    const std::string_view logged = location ? std::string_view(*location) : GLOBAL_LOCATION;
    if (LogEvent)
        LogEvent(USER_LOCATION_DETECTED, LOCATION_PARAMETER, logged);
    return location ? std::string(fileName) + "_" + *location : std::string(fileName);
}

// A listed country comes before a region. A country that is not listed can still match through its
// region when regions are enabled, and the first region that contains it supplies the code.
std::optional<std::string> GameManager::LocationCode() const {
    const RemoteConfigDataModel& settings = RemoteConfigData();
    const std::string country = GetCurrentSystemLanguage();
    std::optional<std::string> code;
    if (settings.SongUseCountry && Contains(m_localizeSupport.ListCountry, country)) {
        code = country;
    } else if (settings.SongUseRegion) {
        const auto& regions = m_localizeSupport.ListRegion;
        auto region = std::ranges::find_if(
            regions, [&country](const RegionDataModel& r) { return Contains(r.ListCountry, country); });
        if (region != regions.end())
            code = region->ID;
    }
    // A code from the settings that could reach outside the data folder names no variant.
    if (code && !Path::IsSafeLocationCode(*code))
        return std::nullopt;
    return code;
}

std::string GameManager::GetCurrentSystemLanguage() const {
    std::string country = AndroidJavaUti::GetNetworkCountryISO();
    if (country.empty()) {
        // A negative value becomes a huge index in this cast, so the one bound below catches it as
        // well.
        const auto language = static_cast<std::size_t>(Engine::SystemLocale::Language());
        country = language < COUTRY_CODES.size() ? COUTRY_CODES[language] : UNKNOWN_COUNTRY;
    }
    // Codes are compared exactly, so the lists in the settings must be in upper case to match. The
    // unsigned parameter matters because toupper is undefined for negative values.
    std::ranges::transform(country, country.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return country;
}

} // namespace Quillfen::Purrvale

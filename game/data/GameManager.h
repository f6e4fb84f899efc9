#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/EventCallback.h"
#include "game/core/SingletonMono.h"
#include "game/data/ISongStartFlow.h"
#include "game/records/GameConfigVersion.h"
#include "game/records/ListSongServersConfig.h"
#include "game/records/LocalizeSupport.h"
#include "game/records/MusicGameID.h"
#include "game/records/PracticeSection.h"
#include "game/records/RemoteConfigDataModel.h"
#include "game/records/ReplayDataModel.h"
#include "game/records/SongDataModel.h"
#include "game/records/SongMusicDataModel.h"
#include "game/records/TrackingLogEvent.h"

namespace Engine {
class HttpClient;
class Scene;
} // namespace Engine

namespace Quillfen::Purrvale {

// The game's hub for songs: the catalogue and the song being played, the last run's
// score, the vibration switch and the device back-key stack, and the remote settings that
// everything reads through it.
//
// The catalogue ships with the game and can be replaced by a newer one from the content
// host. A version file decides: at start the newer of the shipped and the saved version is
// in force (a tie goes to the shipped data), and its catalogue is loaded, in the variant
// for the player's country or region when one exists. Then the host's version file is
// fetched; when it calls for a newer catalogue, that is downloaded, saved and made live,
// and only then is the version file saved, so a download that fails is tried again next
// launch. Whatever cannot be read or fetched leaves the data in force.
class GameManager : public SingletonMono<GameManager> {
  public:
    static constexpr const char* CLASS_NAME = "GameManager";

    // System language (Engine::SystemLanguage, by number) → country code, for a device
    // that reports no network country.
    static constexpr std::array<std::string_view, 43> COUTRY_CODES = {
        "ZA", "SA", "US", "BY", "BJ", "ES", "CN", "HK", "DK", "BE", "US", "EE", "FU", "FI", "FR",
        "DE", "JR", "IL", "HU", "IS", "ID", "IT", "JP", "KR", "LV", "LT", "NO", "PL", "BR", "RO",
        "RU", "SP", "SK", "SI", "MX", "SE", "TH", "TR", "UA", "VN", "CN", "CN", "US",
    };
    static_assert(COUTRY_CODES.size() == static_cast<std::size_t>(Engine::SystemLanguage::Unknown) + 1,
                  "every system language has a country");
    // The country of a language missing from the table.
    static constexpr std::string_view UNKNOWN_COUNTRY = "unknow";
    static constexpr std::string_view USER_LOCATION_DETECTED = "user_location_detected";
    static constexpr std::string_view LOCATION_PARAMETER = "location";
    static constexpr std::string_view GLOBAL_LOCATION = "global";
    // The largest version file and catalogue a download may bring. The version file is two
    // numbers; a catalogue takes about 400 bytes a song, so a thousand songs fit four times.
    static constexpr std::size_t MAX_VERSION_FILE_BYTES = 64u << 10;
    static constexpr std::size_t MAX_CATALOGUE_BYTES = 2u << 20;
    // Posted (no payload) when a downloaded catalogue is left aside because it needs a newer
    // game than this one.
    static constexpr const char* EVENT_NEWER_GAME_REQUIRED = "on_newer_game_required";

    GameManager();
    ~GameManager() override;

    // Where the location event goes, set by the tracking side; may be empty.
    TrackingLogEvent LogEvent;

    // The song being played or last chosen; none before the first song start.
    std::optional<SongDataModel> CurrentSong;
    // The chart of the current song, as the gameplay scene parsed it.
    SongMusicDataModel CurrentSongMusicData;
    // The section being practised; inactive for a real run.
    PracticeSection Practice;
    // The recorded run being played back, or null for a run of the player's; the run reads it.
    std::shared_ptr<const ReplayDataModel> Replay;
    // The replay of the last run the player played to its end, for the result screen's Watch.
    std::shared_ptr<const ReplayDataModel> LastRunReplay;
    // Why the last replay asked for did not play (a localised sentence); empty when it played.
    std::string ReplayRefusal;
    // Set when a replay has ended, played through or refused; the next replay clears it.
    bool ReplayFinished = false;
    // Set by a replay's end for the result screen it goes back to, which then shows the run
    // again and pays, keeps and logs nothing; the next run clears it.
    bool ResultIsReplayReturn = false;
    // Score and stars of the last run, written by the run and read by the result screen.
    int Song_CurrentScore = 0;
    int Song_CurrentStar = 0;

    // Start-up, once per launch (later calls do nothing): the remote services, the local
    // settings, the data version, the catalogue, the remote version check and the
    // vibration switch; from then on every scene load clears the back-key stack.
    void Initialize();

    // Catalogue.

    // The live catalogue: empty before Initialize.
    const ListSongServersConfig& ListSong() const { return *m_listSong; }
    // The piano list for Piano; for any other mode the game mode's list as the first such
    // call found it, kept for the whole launch even when a download replaces the catalogue.
    // The list shares its catalogue's lifetime, so a caller may keep it: a later download
    // makes a new catalogue live and leaves a kept list as it was.
    std::shared_ptr<const std::vector<SongDataModel>> GetListSongByGame(MusicGameID gameID);
    // The first entry with that id in the game mode's list, else in the piano list, else among
    // the player's imported songs; null when there is none. The entry lives as long as its
    // catalogue is live: keep a copy.
    const SongDataModel* GetSongData(int songID) const;
    // The song with that id; for an id the catalogue does not have (a song withdrawn since
    // it was remembered), QFGameConfig::FirstSongID's song, else the first song of the game
    // mode's list; null only for a catalogue without songs.
    const SongDataModel* GetPlayableSongData(int songID) const;

    // Songs to offer after a run of currentSong, in the order shown: the `count` songs that
    // follow it in the game mode's list, going on from the start of the list when the end
    // comes first (the current song included when the list is that short), and in front of
    // them the first song after those that none of them is, when the list has one.
    std::vector<SongDataModel> GetSongResultIndex(int gameID, const SongDataModel& currentSong, int count);
    // The same over a given list, for a current song of id currentSongID.
    static std::vector<SongDataModel> GetSongResultIndex(const std::vector<SongDataModel>& list,
                                                         int currentSongID, int count);
    // Where the songs after currentSongID start in the list: the index after it, or 0 when
    // it is last or not in the list.
    static std::size_t SongAfterIndex(const std::vector<SongDataModel>& list, int currentSongID);

    // Song start.

    // The layer above carries out a song start (see ISongStartFlow); it installs itself when
    // it is created and removes itself when destroyed.
    void SetSongStartFlow(ISongStartFlow* flow);
    ISongStartFlow* SongStartFlow() const { return m_songStartFlow; }

    // Starts a song the player chose (song list, start-up, the loading scene's back
    // button): stops the playing song and loads gameplay through the loading scene, whose
    // loading step loads the song for gameID. The song becomes the last chosen one of the
    // profile's game mode. A null song ends on the loading scene's failure view.
    void PlaySongWithMode(const SongDataModel* songData, MusicGameID gameID);
    // Practises a section of a song in the Mewtune mode: the same load as a start, with
    // nothing logged or remembered; the run reads Practice. A later start of any kind
    // ends practice.
    void PlayPractice(const SongDataModel& songData, const PracticeSection& section);
    // Plays a recorded run back through the same load as a start, with nothing logged, saved
    // or remembered; the run checks its chart once the song has loaded. False, with
    // ReplayRefusal, for a replay of another game version or of a song not in the game.
    bool PlayReplay(std::shared_ptr<const ReplayDataModel> replay);
    // The replay's run refused to play (`why`, localised) or came to its end.
    void EndReplay(std::string why = {});
    // Starts the next song from the result screen, through the loading scene: from the folder
    // of the game mode songMode names ("Mewtune"), else with the plain load; the playing song
    // goes on until the new one replaces it. The song is remembered
    // under the plain "last_song_id".
    void PlaySong(const SongDataModel& songData, std::string_view songPlayType,
                  std::string_view songMode = {});
    // The same for an id of the game mode's list; nothing for any other id.
    void PlaySong(int id, std::string_view songPlayType);
    // Starts the song last chosen in the mode (see GetPlayableSongData).
    void PlayLastSongWithMode(MusicGameID gameID);

    // Settings.

    // The live remote settings, loaded on first use.
    const RemoteConfigDataModel& RemoteConfigData() const;
    void LoadLocalRemoteConfig();
    bool IsConnectionOnline() const;
    bool IsVibration() const { return m_isVibration; }
    // Flips the switch, stores it under "vibration_status" and returns the new state.
    bool ChangeViabrtionSetting();
    // Reads the switch from "vibration_status" (on unless stored as 0).
    void GetCurrentVibrationSetting();
    // The player's keyboard and controller bindings from "input_bindings" (the defaults for
    // anything missing or unreadable), and storing them after a change.
    void LoadInputBindings();
    void SaveInputBindings();

    // Back-key stack, top first. The back key (Escape, a controller's B, or what the player
    // bound to Back) first closes the newest popup showing, through the handler the popup
    // layer installs; only when no popup took it does it run the top action.

    // The popup layer's part of the back key: true when it closed a popup. Empty for none.
    // Static, so the popup layer of a scene without the managers (a gallery) installs it too.
    static void SetPopUpBackHandler(std::function<bool()> handler) {
        m_popUpBackHandler = std::move(handler);
    }
    // What the back key does this frame; the manager calls it when the key is pressed.
    void OnBackKey();

    void AddButtonBackAction(EventCallback action);
    // Removes the topmost entry equal to action, or the top entry when action is empty.
    void RemoveButtonBackAction(const EventCallback& action = {});
    void ClearButtonBackAction();
    // Pops the top action and runs it; nothing when the stack is empty.
    void ExcuteButtonBackAction();
    std::size_t ButtonBackActionCount() const { return m_executionQueue.size(); }

    // Data versioning.

    const GameConfigVersion& GameDataVersion() const { return m_gameDataVersion; }
    // Whether a downloaded catalogue was left aside this launch because it needs a newer game.
    bool IsNewerGameRequired() const { return m_isNewerGameRequired; }
    // Whether the player has been asked to update this launch; set by the one who asks, so
    // the question comes at most once per launch.
    bool NewerGamePromptShown = false;
    // Whether the shipped data is at least as new as any saved download.
    bool IsNewerConfigInAPK() const { return m_isNewerConfigInAPK; }
    const LocalizeSupport& GetLocalizeSupport() const { return m_localizeSupport; }
    // The primary content host; empty while none is configured.
    const std::string& URLStorage() const { return m_urlStorage; }

    // The version in force: the shipped version file, or the saved one when it is newer.
    // A saved file that does not read counts as absent.
    void LoadGameDataVersion();
    // The catalogue of the version in force: the saved download when the saved version won
    // and it reads as a catalogue with songs, else the shipped variant for the player's
    // location, else the shipped plain catalogue.
    void LoadListSongServers();
    // Fetches the host's version file and, when it is newer than the version in force,
    // checks whether its catalogue must be downloaded. Skipped without network or host.
    void DownloadGameDataVersion();
    // False when the live catalogue is at least the version the remote version file calls
    // for; otherwise starts the catalogue download, which runs onSettled once the catalogue
    // has been saved or rejected as needing a newer game, and answers true.
    bool CheckVersionToDownloadFile(const GameConfigVersion& remote, std::function<void()> onSettled = {});
    // Downloads the catalogue variant for the player's location. One that reads, has songs
    // and suits this game is saved and made live; one that needs a newer game is left aside.
    void DownloadSongServers(std::function<void()> onSettled = {});
    // Takes the storage base URLs in force (StorageManager::StorageURLs): the first becomes
    // the primary host, and the list goes to the storage manager. No change when empty.
    void UpdateStorageURL();
    // Parses the remote setting LocalizeSupport; text that does not read gives empty lists.
    void LoadLocalizeSupport();
    // fileName with the player's location suffix: "_" + SongIndex when that setting is not
    // 0, else "_" + the country when it has its own variant, else "_" + the first region
    // listing the country, else fileName as it is. A code that is not a safe file name part
    // (GameDataFilePath::IsSafeLocationCode) is not used.
    std::string GetFileNameSpecificLocation(std::string_view fileName);
    // The network country, else the system language's country, upper case.
    std::string GetCurrentSystemLanguage() const;

  protected:
    void InitSingleton() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RequestDataFile(const std::string& fileName, std::size_t maxBytes,
                         std::function<void(const std::string& text)> onReceived);
    void OnGameDataVersionReceived(const std::string& text);
    void OnSongServersReceived(const std::string& fileName, const std::string& text,
                               const std::function<void()>& onSettled);
    std::optional<std::string> LocationCode() const;
    Engine::HttpClient& Http();

    bool m_isInitialized = false;
    std::shared_ptr<const ListSongServersConfig> m_listSong;
    ISongStartFlow* m_songStartFlow = nullptr;
    // The catalogue whose game-mode list the first lookup returned.
    std::shared_ptr<const ListSongServersConfig> m_listAllSong;
    bool m_isVibration = true;
    std::vector<EventCallback> m_executionQueue;
    static inline std::function<bool()> m_popUpBackHandler;
    Engine::Signal<Engine::Scene&>::Token m_sceneLoadedToken = 0;

    GameConfigVersion m_gameDataVersion;
    bool m_isNewerConfigInAPK = true;
    bool m_isNewerGameRequired = false;
    std::string m_urlStorage;
    LocalizeSupport m_localizeSupport;
    std::unique_ptr<Engine::HttpClient> m_http;
};

} // namespace Quillfen::Purrvale

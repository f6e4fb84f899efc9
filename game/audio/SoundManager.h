#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/Signal.h"
#include "game/audio/AudioEngineHelper.h"
#include "game/core/SingletonMono.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"
#include "game/records/SongMusicDataModel.h"

namespace Engine {
class Scene;
}

namespace Quillfen::Purrvale {

// The game's audio: it finds a song's audio and chart (shipped with the game, downloaded
// earlier, or downloaded now), plays the song on the song player, plays the sound effects
// and keeps the player's sound and music switches.
//
// A full load (LoadSong, LoadSongMode) ends with LoadSongSuccess, once audio and chart are
// both in memory, or with LoadSongFailed; a preview (LoadSongListening…) loads the audio
// alone and ends with LoadSongMP3Success or LoadSongFailed. Each new request replaces the
// one before it: a download that a replaced request started still saves its file, for the
// next time the song is asked for, but loads nothing and posts nothing.
//
// Imported songs come from the player's library (ImportedSongs) and nowhere else. Other
// song files live in a folder per game mode, F = "MewtuneMusic" for Mewtune and "Music"
// otherwise (and for the plain load); with N the song's SongNameDownload, the audio is
// F/N.ogg and the chart F/N.json, both as shipped assets (IsLocal songs), in the data
// folder, and on the content host. Main thread only.
class SoundManager : public SingletonMono<SoundManager> {
  public:
    static constexpr const char* CLASS_NAME = "SoundManager";

    static constexpr const char* SONG_EXTENSION = ".ogg";
    static constexpr const char* SONG_DATA_EXTENSION = ".json";
    static constexpr const char* MEWTUNE_MUSIC_PATH = "MewtuneMusic";
    static constexpr const char* MUSIC_PATH = "Music";
    // The game's sound events, loaded when the manager is made.
    static constexpr const char* SFX_BANK = "Audio/Sfx.bank.json";
    // Posted with the new music switch (a bool) when the player changes it.
    static constexpr const char* EVENT_UPDATE_MUSIC_SETTING = "on_update_music_setting";

    // The largest song audio a download may bring: a ten-minute song at 320 kbit/s is 24 MB.
    static constexpr std::size_t MAX_SONG_BYTES = 32u << 20;
    // How far a chart may reach past the end of its audio, for rounding in the tools.
    static constexpr double SONG_LENGTH_SLACK_SECONDS = 0.05;

    // Sound event paths. A trailing '_' takes a decimal number to pick one of a series.
    static constexpr const char* BUTTON_SOUND = "event:/Master/button_sound";
    static constexpr const char* ERROR_PIANO = "event:/SoundFX/error_piano";
    static constexpr const char* PK_STAR_TAKE = "event:/MiniGame/pk_star_take";
    static constexpr const char* PK_STAR = "event:/MiniGame/pk_star_";
    static constexpr const char* MT_TAKENOTE = "event:/Mewtune/eat_";
    static constexpr const char* MT_TAKE_FULL = "event:/Mewtune/eat_full";
    static constexpr const char* MT_MEOW_END = "event:/Mewtune/meow_end";
    static constexpr const char* MT_TAKE_KEY = "event:/Mewtune/take_key";
    static constexpr const char* MT_OPEN_PRIZE = "event:/Mewtune/open_prize";
    static constexpr const char* MT_TAKE_COIN = "event:/Mewtune/coin_prize";
    static constexpr const char* MT_CHANGE_SKIN = "event:/Mewtune/changeSkin";
    static constexpr const char* MT_CHANGE_THEME = "event:/Mewtune/changeTheme";
    static constexpr const char* MT_CLOCK_COUNT_DOWN = "event:/Mewtune/clockCountDown";
    static constexpr const char* MT_COLLECT_COINS = "event:/Mewtune/collectCoins";
    static constexpr const char* MT_OPEN_REWARDS = "event:/Mewtune/openRewards";
    static constexpr const char* MT_SPEND_COIN = "event:/Mewtune/spendCoin";
    static constexpr const char* MT_STAR_RAISE = "event:/Mewtune/starRaise";
    static constexpr const char* MT_ENDGAME_TAKE_COIN = "event:/Mewtune/takeCoin";
    static constexpr const char* MT_RAISE_PRIZE = "event:/Mewtune/raisePrize";
    static constexpr const char* DC_BG = "event:/DecorateHome/DecorateBG";
    static constexpr const char* DC_MEOW = "event:/DecorateHome/meow_";
    static constexpr const char* DC_CAT_UPGRADE = "event:/DecorateHome/catUpgrade";
    static constexpr const char* DC_SELECTITEM = "event:/DecorateHome/selectItem";
    static constexpr const char* DC_SELECTITEM_EDIT = "event:/DecorateHome/selectItemEdit";
    static constexpr const char* DC_SHOW_NEWITEM = "event:/DecorateHome/showNewItems";
    static constexpr const char* DC_STAR_FLY = "event:/DecorateHome/starFly";
    static constexpr const char* DC_STAR_HIT_DOITBTN = "event:/DecorateHome/starHitDoItBtn";
    static constexpr const char* DC_FINISHED_BUILD_ITEM = "event:/DecorateHome/finishedBuildItem";
    static constexpr const char* DC_TICK_FINISHED = "event:/DecorateHome/tickFinished";
    static constexpr const char* TUT_FULL_STAR = "event:/SoundFX/new_best";

    // Why the last load failed, for the loading scene's message.
    enum class LoadFailure {
        None,
        // A file could not be downloaded (no network, the host failed, the download was
        // cancelled): trying again may work.
        Download,
        // The song has no usable files: no catalogue entry or file name, audio the player
        // cannot open, or a chart with nothing to play.
        Unplayable,
    };

    using DownloadProgress = std::function<void(float)>;

    // The data folder's "Music": downloaded audio of the plain load. Set by Initialize.
    static inline std::filesystem::path SONG_MP3_PATH;

    // The chart of the last full load, read and checked by the chart loader, for the
    // gameplay scene to lay out: it is parsed once, here.
    SongMusicDataModel SongMusicData;
    // Progress (0..1) of the running audio download when its caller gave no progress
    // callback; the loading scene shows it.
    float CurrentDownloadProcess = 0.0f;
    // Seconds; set when a full load completes.
    float SoundLength = 0.0f;

    // Takes the song player, loads the sound events and reads the switches; runs once,
    // when the manager is made.
    void Initialize();
    // The folder of song files for a game mode.
    void SetupPath(MusicGameID gameID);

    // Full loads. A null song, or one without a usable file name, fails at once. A game-mode
    // load that completes becomes the mode's last loaded song (QFPrefsDefine).
    void LoadSong(const SongDataModel* songData, DownloadProgress onDownloadProgress = nullptr);
    void LoadSongMode(MusicGameID gameID, const SongDataModel* songData,
                      DownloadProgress onDownloadProgress = nullptr);
    // Previews: the audio alone. A request for the song already playing restarts it with
    // forcePlay, otherwise stops it, and posts LoadSongMP3Success either way.
    void LoadSongListening(const SongDataModel* songData, DownloadProgress onDownloadProgress,
                           bool forcePlay);
    void LoadSongListeningMode(MusicGameID gameID, const SongDataModel* songData,
                               DownloadProgress onDownloadProgress, bool forcePlay);
    // Previews the song last chosen in Mewtune, unless it is already playing or is not in
    // the catalogue.
    void ListenLastSong();

    // The song's chart as the player already has it (shipped, downloaded or imported), read
    // and checked without loading anything or touching the song player; none when it would
    // have to be downloaded first or cannot be played. For screens that show a chart.
    std::optional<SongMusicDataModel> ReadLocalChart(const SongDataModel& songData, MusicGameID gameID) const;

    bool IsPlayingSong(int songID) const;
    // Whether the song's audio download is in flight.
    bool IsDownloadSong(int songID) const;
    // The song whose audio is in the player; -1 while an audio load is under way.
    int CurrentSongLoaded() const { return m_currentSongLoaded; }
    LoadFailure LastLoadFailure() const { return m_lastLoadFailure; }
    void OnDownloadProgress(float value) { CurrentDownloadProcess = value; }

    // Playback, times in seconds. A start is shifted by SongClockShift, so the chart time
    // it stands for is under the mouth when it is heard, and kept inside the song.
    void PlaySong(float time);
    // Starts the loaded preview at its place (PreviewStartSeconds) unless it is already
    // running.
    void PlaySongListen();
    // Where a song's preview starts: an imported song's stored place, else the beginning.
    float PreviewStartSeconds(int songID);
    void ResumeSong(float time);
    void SetPauseSong(bool isPause);
    // Back to the beginning, paused.
    void StopSong();
    // A song (or preview) is playing and not paused.
    bool IsSongPlaying() const { return m_audioEngineHelper.IsPlaying; }
    // Speed and pitch together.
    void ChangeSpeed(float pitch);
    // Speed with the pitch kept, 0.5..1: a practice run's speed.
    void ChangeTempo(float tempo);
    float GetCurrentSongTime() const;
    // The song's heard position in seconds: the clock that play follows. It includes the
    // shift a start was given, so the chart time it stands for is ChartTimeFromHeard of it.
    double GetHeardSongTime() const;
    // A song is in the player, so GetHeardSongTime means something.
    bool HasSongClock() const { return m_audioEngineHelper.HasSound(); }
    // How fast song time runs against real time: the playback rate times the tempo.
    float GetSongRate() const;
    // The song clock's one formula: the chart time under the cat's mouth for a song heard
    // at `heardSeconds` playing at `rate`, that is the heard position less MusicTimeLatency
    // and less the output's visual offset (real milliseconds, so song seconds × rate).
    double ChartTimeFromHeard(double heardSeconds, double rate);
    // How far ahead of a chart time the song is heard: MusicTimeLatency + the visual offset.
    double SongClockShift(double rate);
    // The visual offset (VisualOffset) of the output in use, in milliseconds; read from the
    // preferences once per output. Setting it stores it for that output.
    int VisualOffsetMs();
    int SetVisualOffsetMs(int milliseconds);
    // What the simulated device really plays, in song seconds; false on other backends or
    // while it plays nothing of the song's current start.
    bool GetDeviceHeardSongTime(double& seconds) const;
    // The app is interrupted (pause) or back. Outside gameplay, a song that was playing is
    // paused and then continued; gameplay pauses and resumes its song itself.
    void HandeIOSMusic(bool pause);

    // Sound effects; with the sound switch off nothing plays unless forced.
    void PlaySound(std::string_view path, bool forceSound = false);
    // The same, transposed by `semitones` (its speed changes with its pitch).
    void PlaySoundTransposed(std::string_view path, int semitones);
    // The same, timed to sound with the song at the chart time `noteTime` (where a tile of that
    // time meets the mouth), however early it is asked for; at once when the song does not play.
    void PlaySoundOnNote(std::string_view path, float noteTime, int semitones = 0);
    // One long-lived instance per path, restarted from the beginning on every call.
    void PlaySoundInstance(std::string_view soundPath, bool forceSound = false);
    // Stops the path's instance at once and forgets it.
    void StopSound(std::string_view path);
    void PlayButtonSound() { PlaySound(BUTTON_SOUND, false); }

    bool IsSoundOn() const { return m_isSoundOn; }
    // With music off the song player is muted at once, songs and previews alike.
    bool IsMusicOn() const { return m_isMusicOn; }
    // Flip a switch, store it and return its new state.
    bool ChangeSoundSetting();
    void InitMusicSetting();
    bool ChangeMusicSetting();

  protected:
    void InitSingleton() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override { HandeIOSMusic(paused); }

  private:
    // Each scene holds only the sound effects it plays (the bank names them per scene); the
    // loading scene holds those of the scene it leads to as well, so they are decoded while
    // it shows.
    void OnActiveSceneChanged(Engine::Scene& scene);
    Engine::Signal<int, Engine::Scene&>::Token m_sceneChangedToken = 0;

    // What the current load asks for. Download callbacks compare theirs with it to know
    // whether they still belong to the current request.
    struct SongRequest {
        SongDataModel Song;
        // "Music" or "MewtuneMusic": the folder on the host and among the shipped assets.
        std::string Folder;
        // Where its downloaded files are kept.
        std::filesystem::path LocalFolder;
        // A game-mode load keeps the mode's bookkeeping (the last game mode, and the mode's
        // last song that loaded whole).
        bool IsModeLoad = false;
        // The chart's file in the data folder, when the chart came from there.
        std::filesystem::path ChartFile;
    };

    // A preview asked for the song that is playing: restarted with forcePlay, else stopped.
    // False when that song is not the one playing.
    bool TogglePlayingPreview(const SongDataModel* songData, bool forcePlay);
    // Makes the request current; a song that cannot be loaded fails it at once.
    bool BeginRequest(const SongDataModel* songData, std::string folder, std::filesystem::path localFolder,
                      bool isModeLoad);
    bool IsCurrentRequest(int songID, std::string_view folder) const;
    // Ends the current request with LoadSongFailed.
    void Fail(LoadFailure failure, std::string_view why);

    // The audio step: the song already in the player, else the shipped asset, else the
    // downloaded file, else a download that comes back here when it is done.
    void LoadSongMp3(const DownloadProgress& onDownloadProgress, bool reset, bool afterDownload);
    // False when the song ships no playable audio.
    bool LoadShippedSongMp3();
    // An imported song's audio from the player's library; false, with the request failed,
    // when it does not play. Imported songs are never downloaded.
    bool LoadImportedSongMp3();
    // False when the file cannot be played: it is deleted and the request fails.
    bool LoadLocalSongMp3(const std::filesystem::path& file);
    void DownloadSongMp3(const DownloadProgress& onDownloadProgress);
    // `refused` says why a host's file was turned away, when that is why the download failed.
    void OnSongMp3Downloaded(int songID, const std::string& folder, bool success, const std::string& refused);
    // The audio of the current request is in the player.
    void OnSongMp3Loaded();

    // The chart step: the shipped asset, else the downloaded file, else a download.
    void LoadSongData(bool afterDownload);
    // An imported song's chart from the player's library.
    void LoadImportedSongData();
    // The shipped chart, when the song ships one that can be played.
    std::optional<SongMusicDataModel> ShippedSongData() const;
    // `chart` is the downloaded chart as it was checked on arrival.
    void OnSongDataDownloaded(int songID, const std::string& folder, bool success, const std::string& refused,
                              std::optional<SongMusicDataModel> chart);
    // The chart is in: it becomes the request's chart.
    void OnSongDataLoaded(SongMusicDataModel chart);

    void CheckLoadSong();
    void ApplyMusicSetting();
    // False, with the request failed and the cut-off file deleted, when the audio in the
    // player ends before the chart does.
    bool CheckSongLength();
    // (time + SongClockShift) s as whole milliseconds, inside [0, length).
    std::uint32_t StartPositionMs(float time);

    bool m_isInit = false;
    bool m_isLoadSongDataSuccess = false;
    bool m_isLoadSongMp3Success = false;
    int m_currentSongLoaded = 0;
    // The file in the data folder that the audio in the player came from; empty for a
    // shipped song.
    std::filesystem::path m_songMp3File;
    std::vector<int> m_listSongDownloading;
    AudioEngineHelper m_audioEngineHelper;
    bool m_isIOSChangeSongStatus = false;
    std::string m_musicPath = MUSIC_PATH;
    std::filesystem::path m_musicPathLocal;
    MusicGameID m_lastGameID = MusicGameID::None;
    MusicGameID m_currentGameID = MusicGameID::None;
    std::optional<SongRequest> m_request;
    LoadFailure m_lastLoadFailure = LoadFailure::None;

    bool m_isSoundOn = true;
    bool m_isMusicOn = true;
    // The output the visual offset was read for, and its value.
    std::string m_visualOffsetOutput;
    bool m_visualOffsetLoaded = false;
    int m_visualOffsetMs = 0;
    std::map<std::string, Engine::EventInstance, std::less<>> m_dicEventInstance;
};

} // namespace Quillfen::Purrvale

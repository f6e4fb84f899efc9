#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/io/SaveSettings.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameConfig.h"
#include "game/records/QFDebugDataModel.h"

namespace Quillfen {

// Start-up values that the managers prefab sets, and the settings every save file of the
// game is written with. Creating it also sets up the frame rate, keeps the screen awake,
// and switches debug mode and the engine's log output off.
class QFGameConfig : public SingletonMono<QFGameConfig> {
  public:
    static constexpr const char* CLASS_NAME = "QFGameConfig";
    // The content host that scripts/ serves the built content from on this machine.
    static constexpr const char* LOCAL_CONTENT_HOST = "http://127.0.0.1:8765/";
    // The save library's configuration, shipped with the game so every install derives the
    // same key; the password lives there and nowhere in the code.
    static constexpr const char* SAVE_SETTINGS_FILE = "Data/SaveFileSettings.json";
    // Screens refreshing faster run at their own rate; slower ones still get this many frames.
    static constexpr int MIN_TARGET_FRAME_RATE = 60;

    int FirstSongID = Purrvale::GameConfig::MEWTUNE_FIRST_SONG_ID;
    int APKVersionConfig = 1;
    bool IsWaitRemoteConfigLoaded = true;
    float TimeWaitLoadRemoteConfig = 5;
    bool IsCheckGameConsent = false;
    std::string PathPopupGameConsent = "UI_Popup_GameConsent";
    bool IsDebugMode = false;
    std::optional<QFDebugDataModel> DebugConfig;
    // First entry primary, the rest fallbacks, tried in order.
    std::vector<std::string> URLStorages{LOCAL_CONTENT_HOST};
    std::vector<int> ListLTVDay{0, 3};
    // Single-precision thresholds widened to double, as the reporting has always compared
    // them (0.1 is 0.10000000149011612).
    std::vector<double> ListLTVCheckpoint{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

    template <class V> void Reflect(V& v) {
        v("FirstSongID", FirstSongID);
        v("APKVersionConfig", APKVersionConfig);
        v("IsWaitRemoteConfigLoaded", IsWaitRemoteConfigLoaded);
        v("TimeWaitLoadRemoteConfig", TimeWaitLoadRemoteConfig);
        v("IsCheckGameConsent", IsCheckGameConsent);
        v("PathPopupGameConsent", PathPopupGameConsent);
        v("IsDebugMode", IsDebugMode);
        v("DebugConfig", DebugConfig);
        v("URLStorages", URLStorages);
        v("ListLTVDay", ListLTVDay);
        v("ListLTVCheckpoint", ListLTVCheckpoint);
    }

    // The save library's settings for every save and load of the game: the shipped
    // configuration, read once, for files in the current data folder. When the
    // configuration cannot be read the settings name no folder, so every save and load
    // fails without touching a file: the player's saves stay as they are and this launch
    // runs on what is in memory.
    static Engine::SaveSettings SaveSetting();

    // Whether ads are skipped by a debug override; debug mode is always off, so never.
    bool IsSkipAds() const;

  protected:
    void Awake() override;
};

} // namespace Quillfen

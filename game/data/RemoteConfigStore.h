#pragma once
#include <functional>
#include <optional>

#include "game/core/SingletonMono.h"
#include "game/records/RemoteConfigDataModel.h"

namespace Quillfen::Purrvale {

// Holds the live remote settings for the game manager, which every other part reads them
// through. At start they come from the copy saved by the last launch that reached the
// remote-settings service, else from the settings file shipped with the game; each time a
// record is applied it is handed to the managers that depend on it, and a record from the
// service is saved for the next launch.
class RemoteConfigStore : public SingletonMono<RemoteConfigStore> {
  public:
    static constexpr const char* CLASS_NAME = "RemoteConfigStore";
    // The save file of the last remote settings, and the shipped settings resource.
    static constexpr const char* SAVE_FILE = "RemoteConfigData";
    static constexpr const char* BUILT_IN_RESOURCE = "Data/RemoteConfigData";

    // What applying settings does in other managers, set by those managers; a step whose
    // manager is not there is left out.
    struct ApplySteps {
        // The ad manager takes the ad settings (its SetupConfig).
        std::function<void(const RemoteConfigDataModel&)> SetupAds;
        // The game manager refreshes the storage URLs from QFGameConfig::URLStorages.
        std::function<void()> UpdateStorageURL;
        // The game manager parses the LocalizeSupport text.
        std::function<void(const RemoteConfigDataModel&)> LoadLocalizeSupport;
    };
    ApplySteps OnApply;

    // The live record, loaded on first use (LoadLocalRemoteConfig).
    const RemoteConfigDataModel& RemoteConfigData();

    // Loads the record from the device unless one is held: the saved copy, else the
    // shipped file, else the record's defaults when neither reads as a settings object.
    // Keys a file does not give keep their defaults. The result is applied, not saved.
    void LoadLocalRemoteConfig();

    // Makes the record the live one, hands it to the dependent managers and, when
    // isSaveFile is set, saves it for the next launch (the file is replaced whole, so a
    // failed save leaves the previous copy).
    void UpdateNewRemoteconfig(const RemoteConfigDataModel& newRemoteData, bool isSaveFile);

  private:
    static RemoteConfigDataModel ReadLocalRecord();
    void Save() const;

    std::optional<RemoteConfigDataModel> m_record;
};

} // namespace Quillfen::Purrvale

#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SingletonMono.h"
#include "game/data/IStorageController.h"
#include "game/records/TrackingLogEvent.h"

namespace Quillfen::Purrvale {

// Downloads files from the content host into the persistent data folder, under the name
// they have on the host. The base URLs come from the game configuration, or from the
// command line when it names content hosts: the list in force when it is first used, then
// whatever the game manager hands over. The work is done by the storage controller it adds
// to its own node when first used.
class StorageManager : public SingletonMono<StorageManager> {
  public:
    static constexpr const char* CLASS_NAME = "StorageManager";

    // Where the controller's analytics events go, set by the tracking side; may be empty.
    TrackingLogEvent LogEvent;
    // The controller in use; null until the first download or URL set-up.
    IStorageController* StorageController = nullptr;

    // The folder downloads are saved in: the persistent data folder, empty until a storage
    // manager has initialised.
    static const std::filesystem::path& FILE_PATH();

    // Content hosts given on the command line (--content-url), in order. When not empty
    // they replace the configured list for every later StorageURLs(); empty goes back to it.
    static void SetContentUrlOverride(std::vector<std::string> urls);
    // The base URLs in force, primary first: the command line's override, else
    // QFGameConfig::URLStorages. Only http and https URLs are kept; others are dropped with
    // a warning.
    static std::vector<std::string> StorageURLs();

    // Initialises once, then hands the URLs to the controller.
    void SetupURLBackup(std::vector<std::string> urls);
    // Downloads fileName into FILE_PATH() / fileName. With no base URL set up, an unsafe
    // name or no network it fails through downloadFailed; see AmazonStorageController. A
    // file longer than maxBytes, or one that `accept` refuses, is not stored.
    void DownloadFile(std::string_view fileName, bool isEncryption, std::function<void()> downloadSuccess,
                      std::function<void()> downloadFailed, std::function<void(float)> downloadProgress,
                      bool isUseURLBackup, std::size_t maxBytes = StorageDownload::DEFAULT_MAX_BYTES,
                      StorageDownload::Check accept = nullptr);
    // Asks the running download to stop (the loading scene's cancel button).
    void CancelDownloadFile();

  private:
    void Initialize();

    bool m_isInit = false;
};

} // namespace Quillfen::Purrvale

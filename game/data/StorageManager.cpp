/*
 * Sets up the storage controller on first need and passes download requests to it. Public calls
 * that use the controller run Initialize first, so callers need no set-up order; it fixes the data
 * folder, adds the controller and gives it the usable hosts. Those come from the override when one
 * is set, else from QFGameConfig, filtered to web addresses. The data folder and the override are
 * shared by the whole process, while the controller belongs to the instance.
 */
#include "game/data/StorageManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/data/AmazonStorageController.h"
#include "game/data/QFGameConfig.h"

namespace Quillfen::Purrvale {
namespace {

// Empty until Initialize fills it, so FILE_PATH() gives no usable folder before then.
std::filesystem::path& FilePath() {
    static std::filesystem::path path;
    return path;
}

std::vector<std::string>& ContentUrlOverride() {
    static std::vector<std::string> urls;
    return urls;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Files are fetched only over the web's own schemes, never from local paths or other
// protocols a URL library may know.
bool IsHttpUrl(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size())
            return true;
    return false;
}

} // namespace

const std::filesystem::path& StorageManager::FILE_PATH() {
    return FilePath();
}

void StorageManager::SetContentUrlOverride(std::vector<std::string> urls) {
    ContentUrlOverride() = std::move(urls);
}

std::vector<std::string> StorageManager::StorageURLs() {
    // An override replaces the configured list entirely; the two are not merged. An empty override
    // counts as none.
    const std::vector<std::string>& configured =
        ContentUrlOverride().empty() ? QFGameConfig::Instance()->URLStorages : ContentUrlOverride();
    std::vector<std::string> urls;
    for (const std::string& url : configured) {
        // Accepted hosts keep their order, so the first one left acts as primary. The result is
        // empty when none passes, which callers must expect.
        if (IsHttpUrl(url))
            urls.push_back(url);
        else
            Engine::Log::Warn("content host \"" + url + "\" ignored: only http and https URLs are used");
    }
    return urls;
}

void StorageManager::Initialize() {
    if (m_isInit)
        return;
    m_isInit = true;
    FilePath() = Engine::DataFolder::Path();
    auto* controller = GetNode()->AddComponent<AmazonStorageController>();
    // LogEvent is looked up when an event arrives, so a handler set on this manager after
    // Initialize still receives events, and having none is fine.
    controller->LogEvent = [this](std::string_view eventName, std::string_view parameterName,
                                  std::string_view value) {
        if (LogEvent)
            LogEvent(eventName, parameterName, value);
    };
    StorageController = controller;
    // Downloads asked for before the game manager hands over its list still reach a host.
    StorageController->SetUp(StorageURLs());
}

// Initialize comes first because it creates the controller; on a first call the controller is
// therefore set up twice, ending with the caller's list.
void StorageManager::SetupURLBackup(std::vector<std::string> urls) {
    Initialize();
    StorageController->SetUp(std::move(urls));
}

void StorageManager::DownloadFile(std::string_view fileName, bool isEncryption,
                                  std::function<void()> downloadSuccess, std::function<void()> downloadFailed,
                                  std::function<void(float)> downloadProgress, bool isUseURLBackup,
                                  std::size_t maxBytes, StorageDownload::Check accept) {
    // Has to precede the block below, since the destination is built from FILE_PATH(), which
    // Initialize fills.
    Initialize();
    StorageDownload download{
        .FileName = std::string(fileName),
        .FileDestination = FILE_PATH() / fileName,
        .IsEncryption = isEncryption,
        .DownloadSuccess = std::move(downloadSuccess),
        .DownloadFailed = std::move(downloadFailed),
        .DownloadProgress = std::move(downloadProgress),
        .IsUseURLBackup = isUseURLBackup,
        .MaxBytes = maxBytes,
        .Accept = std::move(accept),
    };
    // The request owns its name and callbacks by now: the name was copied out of the caller's view
    // and the callbacks were moved in.
    StorageController->DownloadFile(std::move(download), 0);
}

void StorageManager::CancelDownloadFile() {
    // Even a cancel with no download before it needs this, because the controller is used right
    // after.
    Initialize();
    StorageController->CancelDownloadFile();
}

} // namespace Quillfen::Purrvale

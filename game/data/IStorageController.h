#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen::Purrvale {

// One file to fetch from the content host. The callbacks run on the main thread and may be
// empty; exactly one of DownloadSuccess and DownloadFailed runs per download.
struct StorageDownload {
    // The file's name on the host, a relative path such as "MewtuneMusic/twinkle_paws.ogg".
    std::string FileName;
    // Where the file is saved once it has arrived whole.
    std::filesystem::path FileDestination;
    // Saved through the encrypted save library (text files) rather than as plain bytes.
    bool IsEncryption = false;
    std::function<void()> DownloadSuccess;
    std::function<void()> DownloadFailed;
    // The share received so far, 0 to 1, while the host announces the file's length.
    std::function<void(float)> DownloadProgress;
    // A host that cannot be reached hands the download to the next base URL.
    bool IsUseURLBackup = false;
};

// Fetches files from a static file host with fallback base URLs.
class IStorageController {
  public:
    virtual ~IStorageController() = default;

    // The base URLs, primary first.
    virtual void SetUp(std::vector<std::string> urls) = 0;
    // Starts the download from the base URL at indexURL.
    virtual void DownloadFile(StorageDownload download, std::size_t indexURL) = 0;
    // Writes a received file; false when it could not be stored.
    virtual bool SaveFile(const std::filesystem::path& path, std::string_view bytes, bool isEncryption) = 0;
    // Asks the running download to stop; it stops at its next progress report.
    virtual void CancelDownloadFile() = 0;
};

} // namespace Quillfen::Purrvale

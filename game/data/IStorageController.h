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
    // Says whether a received file is what was asked for; false, with the reason in `why`,
    // refuses it.
    using Check = std::function<bool(std::string_view bytes, std::string& why)>;
    // The cap of a download whose caller names none.
    static constexpr std::size_t DEFAULT_MAX_BYTES = 64u << 20;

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
    // A host that cannot be reached, stalls, fails with a server error (5xx) or sends a file
    // that Accept refuses hands the download to the next base URL, each tried once, in order.
    bool IsUseURLBackup = false;
    // A longer file fails the download from that host.
    std::size_t MaxBytes = DEFAULT_MAX_BYTES;
    // Run on the whole file before it is stored; a refused file is never stored. Empty
    // accepts every file.
    Check Accept;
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

#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/HttpClient.h"
#include "game/data/GameConfig.h"
#include "game/data/IStorageController.h"
#include "game/records/TrackingLogEvent.h"

namespace Quillfen::Purrvale {

// Downloads files from a static file host over HTTP(S), trying the base URLs in order. When
// the caller allows it, the download goes on to the next host, once each, after anything
// another host may do better: a host that cannot be reached (refused, unresolved, connect
// time-out, lost connection), one that stalls or only trickles, a server error (5xx), or a
// file the caller's check refuses. A file the host says it does not have (4xx) or a cancel
// ends it. The body is kept in memory until it is complete, checked, and then written
// whole, so a broken download never leaves part of a file.
class AmazonStorageController : public Engine::Behaviour, public IStorageController {
  public:
    static constexpr const char* CLASS_NAME = "AmazonStorageController";
    // Object-storage hosts whose URLs contain this keyword address an object as one path
    // segment: its '/' escaped, followed by a query asking for the content itself.
    static constexpr std::string_view ESCAPED_NAME_HOST_KEYWORD = "firebasestorage";
    static constexpr std::string_view ESCAPED_NAME_QUERY = "?alt=media";

    static constexpr std::string_view DOWNLOAD_FILE_NO_NETWORK = "download_file_no_network";
    static constexpr std::string_view DOWNLOAD_FILE_BACKUP_URL_START = "download_file_backup_url_start";
    static constexpr std::string_view DOWNLOAD_FILE_BACKUP_URL_SUCCESS = "download_file_backup_url_success";
    static constexpr std::string_view DOWNLOAD_FILE_CANCEL = "download_file_cancel";
    static constexpr std::string_view DOWNLOAD_FILE_FAILED = "download_file_failed";

    // Set by the storage manager, which forwards to the tracking side.
    TrackingLogEvent LogEvent;
    // How long a host may take to accept the connection, and to send more of the file.
    double ConnectTimeoutSeconds = 10.0;
    double TransferTimeoutSeconds = 20.0;
    // The slowest a host may send once connected, judged over windows of this length.
    double MinBytesPerSecond = Engine::HttpRequest{}.MinBytesPerSecond;
    double RateWindowSeconds = Engine::HttpRequest{}.RateWindowSeconds;

    // The address of a file on the host at baseUrl (with or without a trailing '/').
    static std::string FileUrl(std::string_view baseUrl, std::string_view fileName);

    void SetUp(std::vector<std::string> urls) override;
    // Fails at once, without a request, when the file name would leave its folder, the
    // device has no network, or there is no base URL at indexURL.
    void DownloadFile(StorageDownload download, std::size_t indexURL) override;
    // Plain bytes are written atomically to path; encrypted ones are saved as text through
    // the save library in path's folder. A failure is reported to tracking.
    bool SaveFile(const std::filesystem::path& path, std::string_view bytes, bool isEncryption) override;
    // Only a download with a progress callback sees the request: it is aborted at its next
    // progress report. A download without one runs to its end.
    void CancelDownloadFile() override;

    const char* TypeName() const override { return CLASS_NAME; }

  private:
    bool CanStart(const StorageDownload& download, std::size_t indexURL);
    void OnProgress(const std::string& fileName, const std::function<void(float)>& progress,
                    const Engine::HttpRequestHandle& request, std::uint64_t received, std::uint64_t total);
    void OnDownloadEnded(StorageDownload download, std::size_t indexURL, const std::string& host,
                         const Engine::HttpResult& result);
    // The next host, when the download may have one; else the download fails.
    void TryNextHost(StorageDownload download, std::size_t indexURL);
    void Log(std::string_view eventName, std::string_view value = {}) const;

    std::vector<std::string> m_urls;
    bool m_isCancelDownload = false;
    Engine::HttpClient m_http{{.UserAgent = GameConfig::USER_AGENT}};
};

} // namespace Quillfen::Purrvale

/*
 * Builds the address of a file on a content host, fetches the file and stores its body, moving
 * along the host list when a host lets it down. DownloadFile checks the request and starts it.
 * OnDownloadEnded then judges the result and either saves the body or hands the download to
 * TryNextHost, which calls DownloadFile again with the next index. A path through OnDownloadEnded
 * that is not a retry ends in one of the caller's two outcome callbacks. CancelDownloadFile
 * reaches a running request only through a flag that OnProgress reads.
 */
#include "game/data/AmazonStorageController.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SaveFile.h"
#include "engine/platform/Reachability.h"
#include "game/core/EventDispatcher.h"
#include "game/data/QFGameConfig.h"
#include "game/records/GameDataFilePath.h"

namespace Quillfen::Purrvale {
namespace {

// Only '/' is rewritten and other characters are copied as they are, so "songs/12.mid" becomes
// "songs%2F12.mid".
std::string EscapedObjectName(std::string_view fileName) {
    std::string name;
    for (char c : fileName) {
        if (c == '/')
            name += "%2F";
        else
            name += c;
    }
    return name;
}

// Worth asking the next host: this one could not be reached, the request could not be made
// of it, it stalled or trickled, or it failed on its side. A file it says it does not have
// (4xx) is missing from the content, which every host serves alike; a cancel is the
// player's.
bool IsWorthAnotherHost(const Engine::HttpResult& result) {
    // By these cases a 503 moves on to the next host, while a 404 ends the download. An outcome
    // not listed, an abort among them, is not retried.
    switch (result.Outcome) {
    case Engine::HttpOutcome::ConnectionFailed:
    case Engine::HttpOutcome::TransferTimeout:
    case Engine::HttpOutcome::Failed:
        return true;
    case Engine::HttpOutcome::HttpError:
        return result.Status >= 500;
    default:
        return false;
    }
}

void Run(const std::function<void()>& callback) {
    if (callback)
        callback();
}

} // namespace

std::string AmazonStorageController::FileUrl(std::string_view baseUrl, std::string_view fileName) {
    // Looked for in the base address alone, so a file name that holds the keyword does not switch
    // the form.
    const bool escaped = baseUrl.find(ESCAPED_NAME_HOST_KEYWORD) != std::string_view::npos;
    // All trailing slashes go, which leaves the one added below as the only separator.
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.remove_suffix(1);
    std::string url(baseUrl);
    url += '/';
    if (escaped) {
        url += EscapedObjectName(fileName);
        url += ESCAPED_NAME_QUERY;
    } else {
        url += fileName;
    }
    return url;
}

void AmazonStorageController::SetUp(std::vector<std::string> urls) {
    m_urls = std::move(urls);
}

void AmazonStorageController::DownloadFile(StorageDownload download, std::size_t indexURL) {
    // No request exists yet on this path, so the failure callback runs before DownloadFile
    // returns.
    if (!CanStart(download, indexURL)) {
        Run(download.DownloadFailed);
        return;
    }
    if (indexURL > 0)
        Log(DOWNLOAD_FILE_BACKUP_URL_START, m_urls[indexURL]);
    // A cancel that met no progress report to act on must not abort this new download at its first
    // one.
    m_isCancelDownload = false;

    Engine::HttpRequest request;
    request.Url = FileUrl(m_urls[indexURL], download.FileName);
    request.ConnectTimeoutSeconds = ConnectTimeoutSeconds;
    request.TransferTimeoutSeconds = TransferTimeoutSeconds;
    request.MinBytesPerSecond = MinBytesPerSecond;
    request.RateWindowSeconds = RateWindowSeconds;
    request.MaxBytes = download.MaxBytes;
    // The handle is filled in once the request exists; progress only arrives after that.
    auto handle = std::make_shared<Engine::HttpRequestHandle>();
    if (download.DownloadProgress) {
        request.OnProgress = [this, handle, fileName = download.FileName,
                              progress = download.DownloadProgress](std::uint64_t received,
                                                                    std::uint64_t total) {
            OnProgress(fileName, progress, *handle, received, total);
        };
    }
    // The host is kept with the request: the list may be replaced while it runs.
    request.OnComplete = [this, download, indexURL,
                          host = m_urls[indexURL]](const Engine::HttpResult& result) {
        OnDownloadEnded(download, indexURL, host, result);
    };
    *handle = m_http.Get(std::move(request));
}

// The name is checked before the network is asked about. The bound on the index also covers an
// empty host list, where index 0 is already too high.
bool AmazonStorageController::CanStart(const StorageDownload& download, std::size_t indexURL) {
    if (!GameDataFilePath::IsSafeFileName(download.FileName)) {
        Engine::Log::Warn("download refused: \"" + download.FileName +
                          "\" is not a file name inside the data folder");
        return false;
    }
    if (!Engine::Reachability::IsReachable()) {
        Log(DOWNLOAD_FILE_NO_NETWORK);
        return false;
    }
    if (indexURL >= m_urls.size()) {
        Engine::Log::Warn("download of " + download.FileName + " failed: no content host is configured");
        return false;
    }
    return true;
}

void AmazonStorageController::OnProgress(const std::string& fileName,
                                         const std::function<void(float)>& progress,
                                         const Engine::HttpRequestHandle& request, std::uint64_t received,
                                         std::uint64_t total) {
    // A total of 0 gives nothing to divide by, so no progress is passed on. With 512 of 2048 bytes
    // received the callback gets 0.25.
    if (total > 0)
        progress(static_cast<float>(received) / static_cast<float>(total));
    if (!m_isCancelDownload)
        return;
    // Lowered before the abort, so that one cancel acts on one request.
    m_isCancelDownload = false;
    m_http.Cancel(request);
    EventDispatcher::Instance()->PostEvent(QFEventID::DownloadSongFailed);
    Log(DOWNLOAD_FILE_CANCEL, fileName);
}

void AmazonStorageController::OnDownloadEnded(StorageDownload download, std::size_t indexURL,
                                              const std::string& host, const Engine::HttpResult& result) {
    if (result.Outcome == Engine::HttpOutcome::Success) {
        std::string why;
        // The check sees the body in memory, before anything is written, so a refused body leaves
        // a file already stored as it was.
        if (download.Accept && !download.Accept(result.Body, why)) {
            // Most often an error page served with a success status: another host may have
            // the real file.
            Engine::Log::Warn("download of " + download.FileName + " from " + host + " refused: " + why);
            TryNextHost(std::move(download), indexURL);
            return;
        }
        // A file that cannot be stored is a failed download: the caller must not look for it.
        if (!SaveFile(download.FileDestination, result.Body, download.IsEncryption)) {
            Run(download.DownloadFailed);
            return;
        }
        Run(download.DownloadSuccess);
        if (indexURL >= 1)
            Log(DOWNLOAD_FILE_BACKUP_URL_SUCCESS, host);
        return;
    }
    if (result.Outcome != Engine::HttpOutcome::Aborted)
        Engine::Log::Warn("download of " + download.FileName + " failed: " + result.Error);
    if (IsWorthAnotherHost(result)) {
        TryNextHost(std::move(download), indexURL);
        return;
    }
    Run(download.DownloadFailed);
}

// The index rises by one each time, which bounds the retries: with three hosts, index 0 leads to 1
// and then to 2, where 2 + 1 < 3 fails and the download ends as failed.
void AmazonStorageController::TryNextHost(StorageDownload download, std::size_t indexURL) {
    if (download.IsUseURLBackup && indexURL + 1 < m_urls.size()) {
        DownloadFile(std::move(download), indexURL + 1);
        return;
    }
    Run(download.DownloadFailed);
}

bool AmazonStorageController::SaveFile(const std::filesystem::path& path, std::string_view bytes,
                                       bool isEncryption) {
    bool stored = false;
    if (isEncryption) {
        // A copy of the game's save settings with only the folder replaced, so the file is written
        // with the same settings the game loads its data with.
        Engine::SaveSettings settings = QFGameConfig::SaveSetting();
        settings.Directory = path.parent_path();
        stored =
            Engine::SaveFile::Save(path.filename().string(), Engine::SaveFile::DEFAULT_KEY, bytes, settings);
    } else {
        stored = Engine::AtomicFile::Write(path, bytes);
    }
    if (!stored)
        Log(DOWNLOAD_FILE_FAILED, "cannot store " + path.string());
    return stored;
}

void AmazonStorageController::CancelDownloadFile() {
    m_isCancelDownload = true;
}

void AmazonStorageController::Log(std::string_view eventName, std::string_view value) const {
    if (!LogEvent)
        return;
    LogEvent(eventName, value.empty() ? std::string_view{} : TRACKING_PARAMETER_ID, value);
}

} // namespace Quillfen::Purrvale

/*
 * Carries one GET from its curl set-up to its callbacks. The worker thread calls Start, then curl
 * feeds the header, body and connect callbacks, and Complete or Interrupt leads to End, which
 * releases the handles and posts the completion. DeliverCompletion then runs on the main thread,
 * where a finished temporary file is renamed onto its destination. The posted closures hold a
 * shared pointer to the transfer, so it must be owned by one. Its curl handle must be out of the
 * multi handle before End or Discard frees it.
 */
#include "engine/io/HttpTransfer.h"

#include "engine/core/FrameQueue.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {
constexpr long MAX_REDIRECTS = 5;
constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr const char* CANCELLED = "cancelled";

// Never below 1, since curl takes a connect time-out of 0 as its own default: 0.0001 s rounds to 0
// and becomes 1 ms.
long Milliseconds(double seconds) {
    return std::max(1L, std::lround(seconds * 1000.0));
}

// Also covers connections lost midway, such as CURLE_PARTIAL_FILE, where the body stopped short of
// its announced length.
bool IsConnectionError(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: // only the connect time-out is left to curl
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}
} // namespace

HttpTransfer::HttpTransfer(HttpRequest request, std::shared_ptr<const bool> clientAlive)
    : m_request(std::move(request)), m_clientAlive(std::move(clientAlive)) {}

// Cleans up after a transfer that was dropped before it ended, or whose completion was skipped
// because the client had shut down.
HttpTransfer::~HttpTransfer() {
    Discard();
}

// On false the request has already been ended with its error, so the caller must only drop it. The
// temporary file comes first, so an unwritable destination fails without any network traffic.
bool HttpTransfer::Start(const std::string& userAgent) {
    if (ToFile() && !OpenTempFile()) {
        End(HttpOutcome::Failed, m_writeError);
        return false;
    }
    m_easy = curl_easy_init();
    if (!m_easy) {
        End(HttpOutcome::Failed, "cannot create a curl handle");
        return false;
    }
    curl_easy_setopt(m_easy, CURLOPT_URL, m_request.Url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its time-outs, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    // Redirects have a list of their own, so a server cannot send the request on to another scheme
    // such as file.
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // An error status ends the transfer before its body, so an error page never lands in a file.
    curl_easy_setopt(m_easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(m_request.ConnectTimeoutSeconds));
    // Refuses an announced length over the cap up front; OnBody enforces it for the rest.
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_request.MaxBytes));
    // curl keeps this pointer and those to the transfer below rather than copies, so the transfer
    // must stay alive and in place while the handle exists.
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_PREREQFUNCTION, &HttpTransfer::OnConnected);
    curl_easy_setopt(m_easy, CURLOPT_PREREQDATA, this);
    return true;
}

// Turns curl's result into an outcome. A write error counts as ours only when OnBody left a
// reason.
void HttpTransfer::Complete(CURLcode code) {
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_result.Status);
    const std::string detail = m_curlError[0] ? m_curlError : curl_easy_strerror(code);
    const bool statusOk = m_result.Status >= 200 && m_result.Status < 300;
    // FAILONERROR covers statuses from 400 up, so a 404 comes back as an error code, while a 304
    // comes back as CURLE_OK and is caught by the status check.
    if (code == CURLE_OK && statusOk)
        End(HttpOutcome::Success, {});
    else if (code == CURLE_OK || code == CURLE_HTTP_RETURNED_ERROR)
        End(HttpOutcome::HttpError, "HTTP " + std::to_string(m_result.Status) + " from " + m_request.Url);
    else if (code == CURLE_WRITE_ERROR && !m_writeError.empty())
        End(HttpOutcome::Failed, m_writeError);
    else if (code == CURLE_FILESIZE_EXCEEDED)
        End(HttpOutcome::Failed, TooLargeError());
    else if (IsConnectionError(code))
        End(HttpOutcome::ConnectionFailed, "cannot reach " + m_request.Url + ": " + detail);
    else
        End(HttpOutcome::Failed, m_request.Url + ": " + detail);
}

// Tells the worker whether to stop this transfer now; a cancel goes before any time-out. It also
// moves the rate window on, so a call can change state.
std::optional<HttpOutcome> HttpTransfer::Interruption(Clock::time_point now) {
    if (m_cancelRequested)
        return HttpOutcome::Aborted;
    const auto deadline = StallDeadline();
    if (deadline && now >= *deadline)
        return HttpOutcome::TransferTimeout;
    if (m_connected && RateChecked() && now >= WindowEnd()) {
        // With the defaults this is 1024 × 30 = 30720 bytes per window. 30719 new bytes time out,
        // 30720 pass.
        const double least = m_request.MinBytesPerSecond * m_request.RateWindowSeconds;
        if (static_cast<double>(m_bodyBytes - m_windowBytes) < least) {
            m_tooSlow = true;
            return HttpOutcome::TransferTimeout;
        }
        // The next window starts at the time of this check, not at the old end, so a late check
        // does not shorten it.
        m_windowStart = now;
        m_windowBytes = m_bodyBytes;
    }
    return std::nullopt;
}

// Expects a reason from Interruption or a cancel: whatever is not a time-out is reported as
// cancelled.
void HttpTransfer::Interrupt(HttpOutcome reason) {
    if (reason != HttpOutcome::TransferTimeout) {
        End(reason, CANCELLED);
        return;
    }
    char text[96];
    if (m_tooSlow) {
        std::snprintf(text, sizeof text, " sends less than %g bytes a second", m_request.MinBytesPerSecond);
        End(reason, m_request.Url + text);
        return;
    }
    std::snprintf(text, sizeof text, "%g", m_request.TransferTimeoutSeconds);
    End(reason, "no data from " + m_request.Url + " for " + text + " s");
}

// Settles the result and hands it over. Closing the file comes first because a failed flush turns
// a success into a failure. On success the temporary file stays for DeliverCompletion to rename;
// otherwise it is removed here.
void HttpTransfer::End(HttpOutcome outcome, std::string error) {
    if (outcome == HttpOutcome::Success && ToFile() && !CloseTempFile()) {
        outcome = HttpOutcome::Failed;
        error = m_writeError;
    }
    ReleaseHandles();
    if (outcome == HttpOutcome::Success && !ToFile())
        m_result.Body = std::move(m_body);
    else
        m_body = {};
    if (outcome != HttpOutcome::Success)
        RemoveTempFile();
    m_result.Outcome = outcome;
    m_result.Error = std::move(error);
    // The last thing the worker does with this transfer: from here on it belongs to the main thread.
    FrameQueue::Post([self = shared_from_this()] { self->DeliverCompletion(); });
}

// Drops the transfer without a result or a callback. Both steps clear what they release, so a
// second call does nothing.
void HttpTransfer::Discard() {
    ReleaseHandles();
    RemoveTempFile();
}

// Nothing until connected, while curl's connect time-out is in charge. With a 20 s limit and the
// last byte at 5 s, the deadline is 25 s.
std::optional<HttpTransfer::Clock::time_point> HttpTransfer::StallDeadline() const {
    if (!m_connected)
        return std::nullopt;
    return m_lastActivity + std::chrono::milliseconds(Milliseconds(m_request.TransferTimeoutSeconds));
}

// The worker's poll must wake by this time. Connected at 0 s with the last byte at 15 s, the
// defaults give min(35, 30) = 30 s.
std::optional<HttpTransfer::Clock::time_point> HttpTransfer::NextCheck() const {
    auto next = StallDeadline();
    if (next && RateChecked())
        next = std::min(*next, WindowEnd());
    return next;
}

HttpTransfer::Clock::time_point HttpTransfer::WindowEnd() const {
    return m_windowStart + std::chrono::milliseconds(Milliseconds(m_request.RateWindowSeconds));
}

void HttpTransfer::DeliverProgress() {
    // Cleared before reading, so bytes that arrive from now on post a fresh report.
    m_progressPosted = false;
    if (m_delivered || !*m_clientAlive || m_cancelRequested || !m_request.OnProgress)
        return;
    const std::uint64_t total = m_progressTotal;
    // Capped so a caller never sees more than the total; a report that does not go beyond the last
    // one is skipped below.
    const std::uint64_t received = std::min<std::uint64_t>(m_progressReceived, total);
    if (total == 0 || received <= m_progressReported)
        return;
    m_progressReported = received;
    m_request.OnProgress(received, total);
}

void HttpTransfer::DeliverCompletion() {
    // When the client is gone nothing is renamed, and the destructor removes the temporary file.
    if (m_delivered || !*m_clientAlive)
        return;
    m_delivered = true;
    // A cancel always wins, even over a transfer that finished before the cancel reached the
    // worker: once Cancel returns, the destination is left alone and the caller hears Aborted.
    if (m_cancelRequested) {
        RemoveTempFile();
        m_result = HttpResult{HttpOutcome::Aborted, m_result.Status, {}, CANCELLED};
    } else if (m_result.Outcome == HttpOutcome::Success && ToFile()) {
        std::error_code ec;
        // Cancels come from the main thread too, so none can slip in between the check above and
        // this rename.
        std::filesystem::rename(m_tempPath, m_request.DestinationPath, ec);
        if (ec) {
            RemoveTempFile();
            m_result.Outcome = HttpOutcome::Failed;
            m_result.Error =
                "cannot move the download onto " + m_request.DestinationPath + ": " + ec.message();
        } else {
            m_tempPath.clear();
        }
    }
    // Moved to a local, so whatever the callbacks captured is released when this returns, even if
    // the transfer itself lives longer.
    auto onComplete = std::move(m_request.OnComplete);
    m_request.OnComplete = nullptr;
    m_request.OnProgress = nullptr;
    if (onComplete)
        onComplete(m_result);
}

// Returning fewer bytes than were offered makes curl stop with CURLE_WRITE_ERROR, and Complete
// then reports m_writeError.
std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    t.m_lastActivity = Clock::now();
    // With a cap of 100 and 90 bytes stored, a chunk of 10 is taken and one of 11 is refused
    // whole.
    if (t.m_bodyBytes + bytes > t.m_request.MaxBytes) {
        t.m_writeError = t.TooLargeError();
        return 0;
    }
    if (t.m_file) {
        if (std::fwrite(data, 1, bytes, t.m_file) != bytes) {
            t.m_writeError = "cannot write " + t.m_tempPath + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        // The first chunk reserves the announced length to avoid regrowing. A length over the cap
        // is ignored, so the server cannot force a larger allocation.
        if (t.m_body.empty()) {
            curl_off_t length = -1;
            curl_easy_getinfo(t.m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0 && static_cast<std::uint64_t>(length) <= t.m_request.MaxBytes)
                t.m_body.reserve(static_cast<std::size_t>(length));
        }
        t.m_body.append(data, bytes);
    }
    t.m_bodyBytes += bytes;
    t.PublishProgress();
    return bytes;
}

// Headers count as a sign of life for the stall deadline but not as body bytes for the rate check.
// Any other return value would abort the transfer.
std::size_t HttpTransfer::OnHeader(char*, std::size_t size, std::size_t count, void* self) {
    static_cast<HttpTransfer*>(self)->m_lastActivity = Clock::now();
    return size * count;
}

// curl calls this once a connection is ready and before it sends the request, and again for a
// followed redirect, which starts a fresh rate window.
int HttpTransfer::OnConnected(void* self, char*, char*, int, int) {
    // The connect time-out is over; from here silence counts against the transfer time-out.
    auto& t = *static_cast<HttpTransfer*>(self);
    t.m_connected = true;
    t.m_lastActivity = Clock::now();
    t.m_windowStart = t.m_lastActivity;
    t.m_windowBytes = t.m_bodyBytes;
    return CURL_PREREQFUNC_OK;
}

void HttpTransfer::PublishProgress() {
    if (!m_request.OnProgress)
        return;
    curl_off_t length = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The length is -1 when the server announced none; no progress is reported then.
    if (length <= 0)
        return;
    m_progressTotal = static_cast<std::uint64_t>(length);
    m_progressReceived = m_bodyBytes;
    // One report in flight per request: it reads the newest figures when the frame runs it.
    if (!m_progressPosted.exchange(true))
        FrameQueue::Post([self = shared_from_this()] { self->DeliverProgress(); });
}

bool HttpTransfer::OpenTempFile() {
    const std::filesystem::path destination(m_request.DestinationPath);
    std::error_code ec;
    if (destination.has_parent_path())
        std::filesystem::create_directories(destination.parent_path(), ec);
    if (ec) {
        m_writeError = "cannot create the folder of " + m_request.DestinationPath + ": " + ec.message();
        return false;
    }
    std::string path = m_request.DestinationPath + ".part-XXXXXX";
    // mkstemp fills in the X's and creates the file in one step, so two downloads to the same
    // destination never share a temporary file.
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        m_writeError = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    // Recorded before fdopen, so that if it fails End still finds the file and removes it.
    m_tempPath = std::move(path);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        m_writeError = "cannot open " + m_tempPath + ": " + std::strerror(errno);
        // Only a successful fdopen takes over the descriptor.
        close(fd);
        return false;
    }
    return true;
}

bool HttpTransfer::CloseTempFile() {
    if (!m_file)
        return true;
    // Flushed to the disk before the rename, so a crash leaves the old file or the whole new one.
    bool ok = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    // fclose stands first in the condition so the file is closed even when the flush failed.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok)
        m_writeError = "cannot write " + m_tempPath + ": " + std::strerror(errno);
    return ok;
}

void HttpTransfer::RemoveTempFile() {
    if (m_tempPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(m_tempPath, ec);
    m_tempPath.clear();
}

// Closes the file without checking for errors: on success CloseTempFile has already closed it, and
// otherwise its content is thrown away.
void HttpTransfer::ReleaseHandles() {
    if (m_easy)
        curl_easy_cleanup(m_easy);
    m_easy = nullptr;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

std::string HttpTransfer::TooLargeError() const {
    return m_request.Url + " is larger than the limit of " + std::to_string(m_request.MaxBytes) + " bytes";
}

} // namespace Engine

#pragma once
#include "engine/io/HttpRequest.h"
#include "engine/io/HttpResult.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// The state of one request as it moves from the HTTP client's worker thread to the main
// thread. The worker owns the curl handle, the body and the temporary file while the
// transfer runs; the main thread receives progress and the result through the frame queue.
// Closures on the frame queue hold the transfer, so it outlives its client if need be and
// its destructor removes a temporary file that was never moved into place.
class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
  public:
    using Clock = std::chrono::steady_clock;

    // clientAlive is shared by every transfer of one client and cleared, on the main thread,
    // when the client shuts down; from then on no callback of the request runs.
    HttpTransfer(HttpRequest request, std::shared_ptr<const bool> clientAlive);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Any thread.
    void RequestCancel() { m_cancelRequested = true; }
    bool CancelRequested() const { return m_cancelRequested; }

    // Worker thread. Start prepares the curl handle and the temporary file; on failure it
    // has already ended the transfer. The caller removes Easy() from its multi handle before
    // any of the endings below.
    bool Start(const std::string& userAgent);
    CURL* Easy() const { return m_easy; }
    // curl finished the transfer with this code.
    void Complete(CURLcode code);
    // Why the transfer must stop now (Aborted or TransferTimeout), if it must. Moves the
    // rate window on when one has passed.
    std::optional<HttpOutcome> Interruption(Clock::time_point now);
    void Interrupt(HttpOutcome reason);
    // Ends the transfer with a failure of the client's own.
    void Fail(std::string error) { End(HttpOutcome::Failed, std::move(error)); }
    // Ends the transfer silently and removes its temporary file: the client is shutting down.
    void Discard();
    // When the transfer counts as stalled, once it has connected.
    std::optional<Clock::time_point> StallDeadline() const;
    // The next moment Interruption may have something to say: the stall deadline or the end
    // of the rate window, once connected.
    std::optional<Clock::time_point> NextCheck() const;

    // Main thread, from the frame queue.
    void DeliverProgress();
    void DeliverCompletion();
    bool Delivered() const { return m_delivered; }

  private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnConnected(void* self, char* primaryIp, char* localIp, int primaryPort, int localPort);

    void End(HttpOutcome outcome, std::string error);
    bool ToFile() const { return !m_request.DestinationPath.empty(); }
    bool OpenTempFile();
    bool CloseTempFile();
    void RemoveTempFile();
    // Closes the curl handle and the temporary file, keeping the file on disk.
    void ReleaseHandles();
    std::string TooLargeError() const;
    bool RateChecked() const {
        return m_request.MinBytesPerSecond > 0.0 && m_request.RateWindowSeconds > 0.0;
    }
    Clock::time_point WindowEnd() const;
    void PublishProgress();

    HttpRequest m_request; // callbacks are released once the completion has run
    const std::shared_ptr<const bool> m_clientAlive;
    std::atomic<bool> m_cancelRequested{false};

    // Worker thread while the transfer runs.
    CURL* m_easy = nullptr;
    std::FILE* m_file = nullptr;
    std::string m_tempPath;
    std::string m_body;
    std::uint64_t m_bodyBytes = 0;
    std::string m_writeError;
    bool m_connected = false;
    Clock::time_point m_lastActivity{};
    // The rate window: when it began and how much of the body had arrived by then.
    Clock::time_point m_windowStart{};
    std::uint64_t m_windowBytes = 0;
    bool m_tooSlow = false;
    char m_curlError[CURL_ERROR_SIZE] = {};
    HttpResult m_result; // handed to the main thread with the completion

    // Written by the worker, read by the main thread's progress delivery.
    std::atomic<std::uint64_t> m_progressReceived{0};
    std::atomic<std::uint64_t> m_progressTotal{0};
    std::atomic<bool> m_progressPosted{false};

    // Main thread.
    std::uint64_t m_progressReported = 0;
    bool m_delivered = false;
};

} // namespace Engine
